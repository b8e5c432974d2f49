// Writes the end-to-end test's document: twelve letter pages, page n saying "Page n".
#include "support/PdfFixtures.h"

#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::ofstream(argv[1], std::ios::binary) << tanu::test::makeNumberedPdf(12);
    return 0;
}
