// funyamo-keyword-docs: writes the keyword reference of the author's manual.
//   funyamo-keyword-docs [OUT]   (standard output without OUT)
#include <cstdio>
#include <string>

#include "keyword_reference.h"

int main(int argc, char** argv) {
    const std::string text = KeywordReferenceMarkdown();
    if (argc < 2) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "funyamo-keyword-docs: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
