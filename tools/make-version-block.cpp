// Build step: writes the program's version block to the file named on the command line.
#include "VersionBlockWriter.h"

#include <cstdio>
#include <exception>
#include <fstream>

// Exits with 2 on wrong usage and 1 when building or writing fails, so the calling build can stop.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-version-block OUTPUT\n");
        return 2;
    }
    try {
        // The block is complete before the file is opened, so text that cannot be encoded leaves
        // an existing output untouched.
        const auto bytes = typeshelf::versionblock::writeVersionBlock(typeshelf::versionblock::productVersionBlock());
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // Tested after close() has flushed, so one check covers opening, writing and closing.
        if (!out) {
            std::fprintf(stderr, "make-version-block: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-version-block: %s\n", e.what());
        return 1;
    }
    return 0;
}
