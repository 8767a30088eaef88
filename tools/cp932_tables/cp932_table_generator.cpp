// SPDX-License-Identifier: MIT
// Writes the conversion tables of code page 932 (textfile/cp932_tables.h)
// from Microsoft's table of the code page, bestfit932.txt, at build time:
//
//   cp932_table_generator bestfit932.txt cp932_tables.h
//
// The file has sections, each announced with the number of lines it holds:
// MBTABLE (single bytes and their characters), DBCSRANGE (the lead byte
// ranges, each range's line followed by the DBCSTABLE sections of its lead
// bytes, which give each trail byte's character)
// and WCTABLE (every character Windows writes, with its bytes, best fits
// included). Comments after ';' hold raw code page bytes, so lines are cut
// on LF alone. Anything that does not read as such a file stops the build.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char16_t kDefaultChar = 0x30FB;  // the code page's default character
constexpr std::uint16_t kUnencodable = '?';

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "cp932_table_generator: %s\n", why.c_str());
    std::exit(1);
}

unsigned long number(const std::string& word, int lineNo) {
    std::size_t used = 0;
    unsigned long n = 0;
    try {
        n = std::stoul(word, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || word.size() < 3 || word.compare(0, 2, "0x") != 0 || n > 0xFFFF)
        fail("line " + std::to_string(lineNo) + ": \"" + word + "\" is not a number of the table");
    return n;
}

// A trail byte of a double-byte character: what follows a lead byte is one
// when it lies in these ranges, whether or not the pair has a character.
bool isTrailByte(unsigned b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

struct Tables {
    std::array<bool, 256> lead{};
    std::array<bool, 256> singleSeen{};
    std::array<char16_t, 256> single{};
    std::array<std::array<char16_t, 256>, 256> pair{};  // by lead byte; 0: none
    std::array<std::uint16_t, 0x10000> written{};
    std::array<bool, 0x10000> writtenSeen{};
};

Tables readTables(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(std::string("cannot read ") + path);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Tables t;
    std::string section;
    unsigned lead = 0;
    long left = 0;
    long rangesLeft = 0;
    int lineNo = 0;
    bool sawWritten = false;
    std::istringstream lines(all);
    for (std::string raw; std::getline(lines, raw, '\n');) {
        ++lineNo;
        const std::size_t semicolon = raw.find(';');
        const std::string comment = semicolon == std::string::npos ? "" : raw.substr(semicolon + 1);
        std::istringstream code(raw.substr(0, semicolon));
        std::vector<std::string> words;
        for (std::string w; code >> w;) words.push_back(w);
        if (words.empty())
            continue;
        if (left == 0) {
            const std::string& key = words[0];
            if (key == "DBCSRANGE") {
                if (words.size() < 2)
                    fail("line " + std::to_string(lineNo) + ": no count of ranges");
                rangesLeft = std::stol(words[1]);
            } else if (rangesLeft > 0 && words.size() >= 2 && key.compare(0, 2, "0x") == 0) {
                --rangesLeft;
                const unsigned first = unsigned(number(words[0], lineNo));
                const unsigned last = unsigned(number(words[1], lineNo));
                if (first > last || last > 0xFF)
                    fail("line " + std::to_string(lineNo) + ": a bad lead byte range");
                for (unsigned b = first; b <= last; ++b) t.lead[b] = true;
            } else if (key == "MBTABLE" || key == "DBCSTABLE" || key == "WCTABLE") {
                if (words.size() < 2)
                    fail("line " + std::to_string(lineNo) + ": a section without its count");
                section = key;
                left = std::stol(words[1]);
                if (key == "DBCSTABLE") {
                    const std::size_t eq = comment.find('=');
                    if (eq == std::string::npos)
                        fail("line " + std::to_string(lineNo) + ": no lead byte");
                    std::istringstream leadWord(comment.substr(eq + 1));
                    std::string w;
                    leadWord >> w;
                    lead = unsigned(number(w, lineNo));
                    if (lead > 0xFF || !t.lead[lead])
                        fail("line " + std::to_string(lineNo) + ": not a lead byte");
                }
                sawWritten = sawWritten || key == "WCTABLE";
            }
            continue;  // CODEPAGE, CPINFO, ENDCODEPAGE, a range's line
        }
        --left;
        if (words.size() < 2)
            fail("line " + std::to_string(lineNo) + ": not a mapping");
        const unsigned first = unsigned(number(words[0], lineNo));
        const unsigned second = unsigned(number(words[1], lineNo));
        if (section == "MBTABLE") {
            if (first > 0xFF || t.lead[first])
                fail("line " + std::to_string(lineNo) + ": not a single byte");
            t.single[first] = char16_t(second);
            t.singleSeen[first] = true;
        } else if (section == "DBCSTABLE") {
            if (!isTrailByte(first) || second == 0)
                fail("line " + std::to_string(lineNo) + ": not a trail byte and its character");
            t.pair[lead][first] = char16_t(second);
        } else {
            const unsigned leadOf = second >> 8;
            if (second > 0xFF && (!t.lead[leadOf] || !isTrailByte(second & 0xFF)))
                fail("line " + std::to_string(lineNo) + ": not a byte sequence of the code page");
            t.written[first] = std::uint16_t(second);
            t.writtenSeen[first] = true;
        }
    }
    if (left != 0 || rangesLeft != 0 || !sawWritten)
        fail("the table ends inside a section, or has no WCTABLE");
    return t;
}

void writeRow(std::ostream& out, const unsigned* values, int count, int width) {
    for (int i = 0; i < count; i += 16) {
        out << "   ";
        for (int j = i; j < i + 16 && j < count; ++j) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " 0x%0*X,", width, values[j]);
            out << buf;
        }
        out << '\n';
    }
}

void writeHeader(const Tables& t, const char* path) {
    // Lead bytes get rows of their own, in the order of their bytes.
    std::array<unsigned, 256> leadRow{};
    std::vector<unsigned> leads;
    for (unsigned b = 0; b < 256; ++b)
        if (t.lead[b]) {
            leads.push_back(b);
            leadRow[b] = unsigned(leads.size());
        }
    std::array<unsigned, 256> single{};
    for (unsigned b = 0; b < 256; ++b)
        single[b] = t.lead[b] || !t.singleSeen[b] ? kDefaultChar : t.single[b];

    std::ostringstream out;
    out << "// Generated at build time by cp932_table_generator from Microsoft's table\n"
           "// of code page 932 (data/cp932/bestfit932.txt).\n"
           "#pragma once\n\n"
           "#include <cstdint>\n\n"
           "namespace cp932 {\n\n"
           "// For each byte: 0 when it is a character of its own, else 1 + the row of\n"
           "// kPairs that its trail bytes look up.\n"
           "inline constexpr std::uint8_t kLeadRow[256] = {\n";
    writeRow(out, leadRow.data(), 256, 2);
    out << "};\n\n"
           "// The character of each single byte; U+30FB, the default character, for a\n"
           "// byte the table has none for and for a lead byte that has no trail byte.\n"
           "inline constexpr char16_t kSingleByte[256] = {\n";
    writeRow(out, single.data(), 256, 4);
    out << "};\n\n"
           "inline constexpr int kLeadBytes = "
        << leads.size()
        << ";\n\n"
           "// The character of each lead and trail byte pair, a row a lead byte: U+30FB\n"
           "// for a pair that has none, 0 where the second byte is no trail byte (the\n"
           "// lead byte then stands alone).\n"
           "inline constexpr char16_t kPairs[kLeadBytes][256] = {\n";
    for (unsigned lb : leads) {
        std::array<unsigned, 256> row{};
        for (unsigned b = 0; b < 256; ++b)
            row[b] = t.pair[lb][b] ? t.pair[lb][b] : isTrailByte(b) ? kDefaultChar : 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "    {  // lead byte 0x%02X\n", lb);
        out << buf;
        writeRow(out, row.data(), 256, 4);
        out << "    },\n";
    }
    std::vector<unsigned> written(0x10000);
    for (unsigned u = 0; u < 0x10000; ++u) {
        // In the order the bytes are written: the first in the low byte.
        const unsigned bytes = t.writtenSeen[u] ? t.written[u] : kUnencodable;
        written[u] = bytes > 0xFF ? (bytes >> 8) | ((bytes & 0xFF) << 8) : bytes;
    }
    out << "};\n\n"
           "// The bytes Windows writes for each UTF-16 unit, in the order written: one\n"
           "// byte below 0x100, else the lead byte plus the trail byte times 0x100 (so\n"
           "// never below 0x4000). Best fits included; \"?\" for a character without a\n"
           "// form, and for each surrogate.\n"
           "inline constexpr std::uint16_t kWritten[0x10000] = {\n";
    writeRow(out, written.data(), 0x10000, 4);
    out << "};\n\n}  // namespace cp932\n";

    // Rewritten only when it changes, so that what includes it is not rebuilt.
    std::ifstream old(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(old)),
                             std::istreambuf_iterator<char>());
    if (before == out.str())
        return;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush())
        fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        fail("usage: cp932_table_generator bestfit932.txt cp932_tables.h");
    writeHeader(readTables(argv[1]), argv[2]);
    return 0;
}
