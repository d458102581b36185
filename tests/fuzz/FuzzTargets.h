#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// The readers of outside bytes, each behind one entry that takes the bytes as a file would hold
// them. The libFuzzer programs and the reproducer test call the same entries. An entry returns
// what it found broken in the reader's answer (a result that contradicts itself or the input),
// empty when the answer is sound; a crash or a sanitizer's report is the other kind of fault.
struct FuzzTarget
{
    const char *name;   // also the folder of its reproducers: tests/data/fuzz/<name>/
    QString (*run)(QByteArrayView bytes);
};

const QList<FuzzTarget> &fuzzTargets();
const FuzzTarget *fuzzTarget(QByteArrayView name);
