#pragma once

#include "Failure.h"

#include <QString>

// The failure's text for a check's message; empty when it succeeded.
template<typename T>
QString whyNot(const Result<T> &result)
{
    return result ? QString() : result.failure().message();
}
