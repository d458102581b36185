// One libFuzzer program per reader: TYPESHELF_FUZZ_TARGET names the entry it feeds.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzTarget *target = [] {
        const FuzzTarget *found = fuzzTarget(TYPESHELF_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no fuzz target %s\n", TYPESHELF_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    const QString problem = target->run(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!problem.isEmpty()) {
        // A contradiction in the reader's answer is a fault like a crash: libFuzzer keeps the input.
        std::fprintf(stderr, "%s: %s\n", TYPESHELF_FUZZ_TARGET, qPrintable(problem));
        std::abort();
    }
    return 0;
}
