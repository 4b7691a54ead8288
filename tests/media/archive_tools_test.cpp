// Zip archives as the tools people use make them, 7-Zip (7z) and Info-ZIP
// (zip), built at run time from small inputs and read headless through the
// file exports. A case whose tool is missing is skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "picture_writer.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

// Code page 932: 表 and ソ end in the byte of the backslash; 日本 and 語;
// α, which code page 437 writes as the one byte 0xE0.
constexpr char kOmote[] = "\x95\x5C";
constexpr char kSo[] = "\x83\x5C";
constexpr char kNihon[] = "\x93\xFA\x96\x7B";
constexpr char kGo[] = "\x8C\xEA";
constexpr char kAlpha[] = "\x83\xBF";

constexpr char kKey[] = "Qv8-key";
constexpr char kWrongKey[] = "Qv8-other";

bool toolPresent(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

// Text that compresses, 3000 bytes unless told, each line telling its number.
std::string sampleText(std::size_t size = 3000) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += "line " + std::to_string(line) + " of the sample\n";
    text.resize(size);
    return text;
}

std::string fileContent(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ToolArchiveTest : public tovra::test::FileExportTest {
protected:
    // A file in the folder the tools archive from, its name taken byte for
    // byte (code page 932 included).
    void stage(const std::string& name, const std::string& content) const {
        const std::filesystem::path file = scratchFolder() / "in" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // Runs the tool's command line in that folder, in the C locale so that
    // names go into the archive as the bytes they are.
    void archive(const std::string& command) const {
        const std::string line = "cd '" + file("in") + "' && LC_ALL=C " + command + " >'" + file("tool.log") + "' 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << command << "\n" << fileContent(file("tool.log"));
    }

    static std::optional<std::string> readAll(const std::string& file) {
        const int handle = dxlib_file_open(file.c_str());
        if (handle <= 0) return std::nullopt;
        std::string content;
        char chunk[1000];
        for (int got; (got = dxlib_file_read(chunk, sizeof chunk, handle)) > 0;) content.append(chunk, got);
        EXPECT_EQ(dxlib_file_close(handle), 0);
        return content;
    }
};

// ---- 7-Zip's AES --------------------------------------------------------------

struct AesCase {
    const char* name;
    const char* options;                 // 7z's, beside -tzip and the key
    const char* given;                   // the key set, or null
    std::optional<std::string> refusal;  // the log's reason when it does not open
};
void PrintTo(const AesCase& test, std::ostream* out) { *out << test.name; }

class SevenZipAesTest : public ToolArchiveTest, public ::testing::WithParamInterface<AesCase> {};

// 7-Zip writes its AES entries as AE-2, with no CRC: only the password
// verifier and the authentication code over the entry tell the key.
TEST_P(SevenZipAesTest, OpensWithTheRightKeyOnly) {
    if (!toolPresent("7z")) GTEST_SKIP() << "no 7z (p7zip-full)";
    const AesCase& test = GetParam();
    const std::string text = sampleText();
    stage("secret.txt", text);
    stage("open.txt", "plain");
    archive(std::string("7z a -tzip -p") + kKey + " " + test.options + " ../locked.zip secret.txt");
    archive("7z a -tzip ../locked.zip open.txt");
    const std::string secret = file("locked/secret.txt");
    const std::string log = logOfRun([&] {
        dxlib_file_set_password(test.given);
        EXPECT_EQ(readAll(secret), test.refusal ? std::nullopt : std::optional(text));
        EXPECT_EQ(dxlib_file_size(secret.c_str()), test.refusal ? -1 : 3000);
        EXPECT_EQ(readAll(file("locked/open.txt")), "plain");
    });
    if (test.refusal) {
        const std::string where = "entry secret.txt in " + file("locked.zip") + ": " + *test.refusal;
        EXPECT_NE(log.find("file \"" + secret + "\" not opened: " + where), std::string::npos) << log;
        EXPECT_NE(log.find("file \"" + secret + "\" not measured: " + where), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("Qv8"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SevenZipAesTest,
    ::testing::Values(AesCase{"Aes128", "-mem=AES128", kKey, std::nullopt},
                      AesCase{"Aes192", "-mem=AES192", kKey, std::nullopt},
                      AesCase{"Aes256", "-mem=AES256", kKey, std::nullopt},
                      AesCase{"Aes256Stored", "-mem=AES256 -mx=0", kKey, std::nullopt},
                      AesCase{"Aes128Lzma", "-mem=AES128 -mm=LZMA", kKey, std::nullopt},
                      AesCase{"Aes256Bzip2", "-mem=AES256 -mm=BZip2", kKey, std::nullopt},
                      AesCase{"Aes128WrongKey", "-mem=AES128", kWrongKey, "the key is wrong"},
                      AesCase{"Aes256WrongKey", "-mem=AES256", kWrongKey, "the key is wrong"},
                      AesCase{"Aes256StoredWrongKey", "-mem=AES256 -mx=0", kWrongKey, "the key is wrong"},
                      AesCase{"Aes256NoKey", "-mem=AES256", nullptr, "enciphered, and no key is set"}),
    [](const ::testing::TestParamInfo<AesCase>& info) { return std::string(info.param.name); });

std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The 7-Zip archive rewritten as AE-1: the vendor version 1 in each AES
// extra field, and that CRC in each header (at 14 in the local one, 16 in
// the central one).
void rewriteAsAe1(const std::string& file, std::uint32_t crc) {
    std::string bytes = fileContent(file);
    const std::string ae2(
        "\x01\x99\x07\x00\x02\x00"
        "AE",
        8);
    int fields = 0;
    for (std::size_t at = bytes.find(ae2); at != std::string::npos; at = bytes.find(ae2, at + 1), ++fields) {
        bytes[at + 4] = 1;
    }
    ASSERT_EQ(fields, 2);
    const auto putCrc = [&](const char* signature, std::size_t offset) {
        const std::size_t header = bytes.find(signature);
        ASSERT_NE(header, std::string::npos);
        for (int byte = 0; byte < 4; ++byte) bytes[header + offset + byte] = static_cast<char>(crc >> 8 * byte);
    };
    putCrc("PK\x03\x04", 14);
    putCrc("PK\x01\x02", 16);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// AE-1 keeps the CRC, and it is checked beside the authentication code.
TEST_F(ToolArchiveTest, AnAe1EntryOpensAndItsCrcIsChecked) {
    if (!toolPresent("7z")) GTEST_SKIP() << "no 7z (p7zip-full)";
    const std::string text = sampleText();
    stage("secret.txt", text);
    archive(std::string("7z a -tzip -mem=AES256 -p") + kKey + " ../ae1.zip secret.txt");
    std::filesystem::copy_file(file("ae1.zip"), file("wrongcrc.zip"));
    rewriteAsAe1(file("ae1.zip"), crc32Of(text));
    rewriteAsAe1(file("wrongcrc.zip"), crc32Of(text) ^ 1);
    const std::string log = logOfRun([&] {
        dxlib_file_set_password(kKey);
        EXPECT_EQ(readAll(file("ae1/secret.txt")), text);
        EXPECT_EQ(readAll(file("wrongcrc/secret.txt")), std::nullopt);
    });
    EXPECT_NE(log.find("its check sum does not match"), std::string::npos) << log;
}

struct DamagedAesCase {
    const char* name;
    const char* options;
    bool inCode;  // the byte changed: in the authentication code, else in the data
    std::string reason;
};
void PrintTo(const DamagedAesCase& test, std::ostream* out) { *out << test.name; }

constexpr char kAuthenticationFailure[] =
    "the key is wrong or the entry is damaged (its authentication code does not match)";

class DamagedAesTest : public ToolArchiveTest, public ::testing::WithParamInterface<DamagedAesCase> {};

// With the right key, a changed byte of the enciphered data or of the code
// itself fails the authentication code (or, deflated, the data no longer
// decompresses). A changed code leaves the data whole: only the code, which
// AE-2 has instead of the CRC, tells.
TEST_P(DamagedAesTest, IsRefusedWithTheRightKey) {
    if (!toolPresent("7z")) GTEST_SKIP() << "no 7z (p7zip-full)";
    const DamagedAesCase& test = GetParam();
    stage("secret.txt", sampleText());
    archive(std::string("7z a -tzip -p") + kKey + " " + test.options + " ../locked.zip secret.txt");
    std::string bytes = fileContent(file("locked.zip"));
    const auto little16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                        static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // Past the local header, its name and extra field, AES-256's 16 bytes
    // of salt and the 2 of the verifier.
    const std::size_t payload = 30 + little16(26) + little16(28) + 16 + 2;
    // The code is the entry's last 10 bytes, just before the central
    // directory.
    const std::size_t at = test.inCode ? bytes.find("PK\x01\x02") - 5 : payload + 100;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    std::ofstream(file("locked.zip"), std::ios::binary | std::ios::trunc) << bytes;
    const std::string secret = file("locked/secret.txt");
    const std::string log = logOfRun([&] {
        dxlib_file_set_password(kKey);
        EXPECT_EQ(readAll(secret), std::nullopt);
    });
    EXPECT_NE(
        log.find("file \"" + secret + "\" not opened: entry secret.txt in " + file("locked.zip") + ": " + test.reason),
        std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedAesTest,
    ::testing::Values(DamagedAesCase{"Stored", "-mem=AES256 -mx=0", false, kAuthenticationFailure},
                      DamagedAesCase{"Deflated", "-mem=AES256", false, "the key is wrong or the entry is damaged"},
                      DamagedAesCase{"StoredCode", "-mem=AES256 -mx=0", true, kAuthenticationFailure},
                      DamagedAesCase{"DeflatedCode", "-mem=AES256", true, kAuthenticationFailure}),
    [](const ::testing::TestParamInfo<DamagedAesCase>& info) { return std::string(info.param.name); });

// ---- Compression methods ----------------------------------------------------

struct MethodCase {
    const char* name;
    const char* tool;
    const char* command;                 // makes ../packed.zip of data.txt
    std::optional<std::string> refused;  // the method named when it is not read
};
void PrintTo(const MethodCase& test, std::ostream* out) { *out << test.name; }

class CompressionMethodTest : public ToolArchiveTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(CompressionMethodTest, ReadsOrNamesTheMethodAndMeasuresTheEntry) {
    const MethodCase& test = GetParam();
    if (!toolPresent(test.tool)) GTEST_SKIP() << "no " << test.tool;
    const std::string text = sampleText();
    stage("data.txt", text);
    archive(test.command);
    const std::string data = file("packed/data.txt");
    const std::string log = logOfRun([&] {
        EXPECT_EQ(readAll(data), test.refused ? std::nullopt : std::optional(text));
        // The directory's size, whether or not the entry can be read.
        EXPECT_EQ(dxlib_file_size(data.c_str()), 3000);
    });
    if (test.refused) {
        EXPECT_NE(log.find("file \"" + data + "\" not opened: entry data.txt in " + file("packed.zip") +
                           ": compression method " + *test.refused + " is not supported"),
                  std::string::npos)
            << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressionMethodTest,
    ::testing::Values(MethodCase{"SevenZipLzma", "7z", "7z a -tzip -mm=LZMA ../packed.zip data.txt", std::nullopt},
                      MethodCase{"SevenZipBzip2", "7z", "7z a -tzip -mm=BZip2 ../packed.zip data.txt", std::nullopt},
                      MethodCase{"SevenZipStored", "7z", "7z a -tzip -mx=0 ../packed.zip data.txt", std::nullopt},
                      MethodCase{"InfoZipBzip2", "zip", "zip -q -Z bzip2 ../packed.zip data.txt", std::nullopt},
                      MethodCase{"InfoZipDeflate", "zip", "zip -q ../packed.zip data.txt", std::nullopt},
                      MethodCase{"SevenZipDeflate64", "7z", "7z a -tzip -mm=Deflate64 ../packed.zip data.txt",
                                 "Deflate64"},
                      MethodCase{"SevenZipPpmd", "7z", "7z a -tzip -mm=PPMd ../packed.zip data.txt", "PPMd"}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// ---- Damaged entries ----------------------------------------------------------

// Python's zipfile through the helper that also damages archives.
std::string zipDamage(const std::string& arguments) {
    return std::string("'") + TOVRA_PYTHON + "' '" + TOVRA_ZIP_DAMAGE + "' " + arguments;
}

// The command line that makes ../made.zip of data.bin: Python's zipfile or
// Info-ZIP, with a method each names its own way.
std::string makeArchive(const std::string& maker, const std::string& method) {
    if (maker == "python") return zipDamage("make ../made.zip data.bin " + method);
    const std::string options = method == "stored" ? "-0" : method == "bzip2" ? "-Z bzip2" : "";
    return "zip -q " + options + " ../made.zip data.bin";
}

bool makerPresent(const std::string& maker) { return toolPresent(maker == "python" ? TOVRA_PYTHON : "zip"); }

// How many times this appears in text.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

constexpr int kEntrySize = 70'000;
constexpr int kPiece = 1000;

struct DamageCase {
    const char* name;
    const char* maker;   // python or zip
    const char* method;  // stored or deflated
    const char* damage;  // the helper's command and its arguments after the entry's name
    int stated;          // the size the directory states
    std::string reason;  // what the log says, after "damaged ("
    int wholePieces;     // reads of kPiece bytes that succeed before the one that fails
};
void PrintTo(const DamageCase& test, std::ostream* out) { *out << test.name; }

class DamagedEntryTest : public ToolArchiveTest, public ::testing::WithParamInterface<DamageCase> {};

// However the entry is read, the read that would deliver its last byte (or
// the one that finds its data ending before the stated size) fails: in one
// read of exactly the stated size, in pieces, and whole for a load. Each
// handle logs the damage once, naming the entry, the archive and the check
// that failed; a load refuses it with the same reason.
TEST_P(DamagedEntryTest, FailsTheReadThatReachesItsEnd) {
    const DamageCase& test = GetParam();
    if (!makerPresent(test.maker)) GTEST_SKIP() << "no " << test.maker;
    stage("data.bin", sampleText(kEntrySize));
    archive(makeArchive(test.maker, test.method));
    const std::string damage(test.damage);
    archive(zipDamage(damage.substr(0, damage.find(' ')) + " ../made.zip data.bin" +
                      (damage.find(' ') == std::string::npos ? "" : damage.substr(damage.find(' ')))));
    const std::string entry = file("made/data.bin");
    std::vector<char> buffer(static_cast<std::size_t>(test.stated));
    int pieces = 0, last = 0;
    const std::string log = logOfRun([&] {
        EXPECT_EQ(dxlib_file_size(entry.c_str()), test.stated);
        int handle = dxlib_file_open(entry.c_str());
        ASSERT_GT(handle, 0);
        EXPECT_EQ(dxlib_file_read(buffer.data(), test.stated, handle), -1) << "the stated size in one read";
        const std::string reason = tovra_media_last_error();
        EXPECT_EQ(reason.rfind("file \"" + entry + "\" not read: entry data.bin in ", 0), 0u) << reason;
        EXPECT_EQ(dxlib_file_read(buffer.data(), 1, handle), -1) << "a read after the failed one";
        EXPECT_EQ(dxlib_file_close(handle), 0);
        handle = dxlib_file_open(entry.c_str());
        ASSERT_GT(handle, 0);
        while ((last = dxlib_file_read(buffer.data(), kPiece, handle)) == kPiece) ++pieces;
        EXPECT_EQ(dxlib_file_close(handle), 0);
        EXPECT_EQ(dxlib_image_load(entry.c_str(), 0, 0, 0), -1);
        EXPECT_EQ(dxlib_sound_load(entry.c_str()), -1);
    });
    EXPECT_EQ(last, -1) << "after " << pieces << " pieces";
    EXPECT_EQ(pieces, test.wholePieces);
    const std::string damaged = "entry data.bin in " + file("made.zip") + ": damaged (" + test.reason + ")";
    EXPECT_EQ(occurrences(log, "file \"" + entry + "\" not read: " + damaged), 2) << log;
    EXPECT_NE(log.find("picture \"" + entry + "\" not loaded: " + damaged), std::string::npos) << log;
    EXPECT_NE(log.find("sound \"" + entry + "\" not loaded: " + damaged), std::string::npos) << log;
}

constexpr char kCrcFailure[] = "its check sum does not match";
// A stored entry stated longer than it is would read on into the archive's
// central directory, past the archive's end.
constexpr char kStoredEndsShort[] = "its stored bytes end before the size its directory states";
const std::string kEndsShort = "it ends after 70000 of the 80000 bytes its directory states";
constexpr int kPiecesBeforeTheLast = kEntrySize / kPiece - 1;

INSTANTIATE_TEST_SUITE_P(Cases, DamagedEntryTest,
                         ::testing::Values(DamageCase{"PythonStoredByteChanged", "python", "stored", "flip", kEntrySize,
                                                      kCrcFailure, kPiecesBeforeTheLast},
                                           DamageCase{"PythonDeflatedByteChanged", "python", "deflated", "flip",
                                                      kEntrySize, kCrcFailure, kPiecesBeforeTheLast},
                                           DamageCase{"InfoZipStoredByteChanged", "zip", "stored", "flip", kEntrySize,
                                                      kCrcFailure, kPiecesBeforeTheLast},
                                           DamageCase{"InfoZipDeflatedByteChanged", "zip", "deflated", "flip",
                                                      kEntrySize, kCrcFailure, kPiecesBeforeTheLast},
                                           DamageCase{"PythonDeflatedShorterThanStated", "python", "deflated",
                                                      "restate 80000", 80'000, kEndsShort, kEntrySize / kPiece},
                                           DamageCase{"InfoZipDeflatedShorterThanStated", "zip", "deflated",
                                                      "restate 80000", 80'000, kEndsShort, kEntrySize / kPiece},
                                           DamageCase{"PythonStoredShorterThanStated", "python", "stored",
                                                      "restate 80000", 80'000, kStoredEndsShort, kEntrySize / kPiece},
                                           DamageCase{"InfoZipStoredShorterThanStated", "zip", "stored",
                                                      "restate 80000", 80'000, kStoredEndsShort, kEntrySize / kPiece},
                                           // Deflate's block type 3 is reserved: the stream fails at once.
                                           DamageCase{"InfoZipDeflateError", "zip", "deflated", "set 0 7", kEntrySize,
                                                      "its data does not decompress", 0},
                                           // LZMA's properties byte packs lc, lp and pb below 225.
                                           DamageCase{"PythonLzmaProperties", "python", "lzma", "set 4 250", kEntrySize,
                                                      "its LZMA header is not valid", 0}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

struct StatedSizeCase {
    const char* name;
    const char* stated;  // the size its zip64 fields state
    bool opens;          // else refused at open and measure, as damaged
};
void PrintTo(const StatedSizeCase& test, std::ostream* out) { *out << test.name; }

class Zip64StatedSizeTest : public ToolArchiveTest, public ::testing::WithParamInterface<StatedSizeCase> {};

// A zip64 record may state up to 2^64 - 1 bytes; sizes are 64-bit signed
// numbers to the program. An entry stating more than those hold is refused;
// one stating the most they hold opens and fails where its data ends.
TEST_P(Zip64StatedSizeTest, IsRefusedBeyondWhatASizeHolds) {
    const StatedSizeCase& test = GetParam();
    if (!makerPresent("python")) GTEST_SKIP() << "no python3";
    stage("data.bin", sampleText(4096));
    archive(zipDamage(std::string("make64 ../huge.zip data.bin ") + test.stated));
    const std::string entry = file("huge/data.bin");
    std::vector<char> buffer(100);
    const std::string log = logOfRun([&] {
        const int handle = dxlib_file_open(entry.c_str());
        if (!test.opens) {
            EXPECT_EQ(handle, 0);
            EXPECT_EQ(dxlib_file_size(entry.c_str()), -1);
            return;
        }
        ASSERT_GT(handle, 0);
        EXPECT_EQ(std::to_string(dxlib_file_size(entry.c_str())), test.stated);
        int got = 0, reads = 0;
        while ((got = dxlib_file_read(buffer.data(), static_cast<int>(buffer.size()), handle)) == 100) ++reads;
        EXPECT_EQ(got, -1);
        EXPECT_EQ(reads, 40);
        EXPECT_EQ(dxlib_file_close(handle), 0);
    });
    const std::string where = "entry data.bin in " + file("huge.zip") + ": damaged (";
    const std::string reason = test.opens ? "it ends after 4096 of the " + std::string(test.stated) + " bytes"
                                          : "its directory states " + std::string(test.stated) + " bytes)";
    EXPECT_NE(log.find(where + reason), std::string::npos) << where + reason << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, Zip64StatedSizeTest,
                         ::testing::Values(StatedSizeCase{"AllBitsButTheLastFour", "18446744073709551600", false},
                                           StatedSizeCase{"TwoToTheSixtyThird", "9223372036854775808", false},
                                           StatedSizeCase{"TheLargestSize", "9223372036854775807", true}),
                         [](const ::testing::TestParamInfo<StatedSizeCase>& info) {
                             return std::string(info.param.name);
                         });

struct WholeCase {
    const char* name;
    const char* maker;
    const char* method;
    int size;
};
void PrintTo(const WholeCase& test, std::ostream* out) { *out << test.name; }

class UndamagedEntryTest : public ToolArchiveTest, public ::testing::WithParamInterface<WholeCase> {};

// Every method reads byte for byte, in one read of its size and in odd
// pieces, and then ends with 0; nothing is logged.
TEST_P(UndamagedEntryTest, ReadsByteForByteThenEnds) {
    const WholeCase& test = GetParam();
    if (!makerPresent(test.maker)) GTEST_SKIP() << "no " << test.maker;
    const std::string text = sampleText(static_cast<std::size_t>(test.size));
    stage("data.bin", text);
    archive(makeArchive(test.maker, test.method));
    const std::string entry = file("made/data.bin");
    const std::string log = logOfRun([&] {
        EXPECT_EQ(dxlib_file_size(entry.c_str()), test.size);
        std::string whole(text.size() + 1, '\0');
        int handle = dxlib_file_open(entry.c_str());
        ASSERT_GT(handle, 0);
        EXPECT_EQ(dxlib_file_read(whole.data(), test.size, handle), test.size);
        whole.resize(text.size());
        EXPECT_TRUE(whole == text) << "one read of the stated size";
        EXPECT_EQ(dxlib_file_read(whole.data(), 1, handle), 0);
        EXPECT_EQ(dxlib_file_close(handle), 0);
        handle = dxlib_file_open(entry.c_str());
        ASSERT_GT(handle, 0);
        std::string pieces;
        char piece[997];
        int got = 0;
        while ((got = dxlib_file_read(piece, sizeof piece, handle)) > 0) pieces.append(piece, got);
        EXPECT_EQ(got, 0);
        EXPECT_TRUE(pieces == text) << "pieces of 997 bytes";
        EXPECT_EQ(dxlib_file_close(handle), 0);
    });
    EXPECT_EQ(log.find("not read"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, UndamagedEntryTest,
                         ::testing::Values(WholeCase{"PythonStored", "python", "stored", kEntrySize},
                                           WholeCase{"PythonDeflated", "python", "deflated", kEntrySize},
                                           WholeCase{"PythonBzip2", "python", "bzip2", kEntrySize},
                                           WholeCase{"PythonLzma", "python", "lzma", kEntrySize},
                                           WholeCase{"PythonEmptyStored", "python", "stored", 0},
                                           WholeCase{"PythonEmptyDeflated", "python", "deflated", 0},
                                           WholeCase{"PythonEmptyLzma", "python", "lzma", 0},
                                           WholeCase{"InfoZipStored", "zip", "stored", kEntrySize},
                                           WholeCase{"InfoZipDeflated", "zip", "deflated", kEntrySize},
                                           WholeCase{"InfoZipBzip2", "zip", "bzip2", kEntrySize}),
                         [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// ---- Entry names in code pages ----------------------------------------------

// Info-ZIP in the C locale writes the names' bytes as they are, without the
// UTF-8 flag, as Japanese and Western Windows archivers do.
TEST_F(ToolArchiveTest, UnflaggedNamesMatchAsCodePage932ThenAsCodePage437) {
    if (!toolPresent("zip")) GTEST_SKIP() << "no zip";
    stage(std::string(kOmote) + "/" + kSo + ".txt", "omote so");
    stage(std::string(kSo) + "/" + kOmote + "/Deep.txt", "so omote");
    // 0xE0 'l' is a character of code page 932 too; only the code page 437
    // reading, αlpha, is asked for.
    stage("\xE0lpha.txt", "alpha");
    archive("zip -q -r ../names.zip .");
    EXPECT_EQ(readAll(file("names\\" + std::string(kOmote) + "\\" + kSo + ".txt")), "omote so");
    EXPECT_EQ(readAll(file("names\\" + std::string(kSo) + "\\" + kOmote + "\\DEEP.TXT")), "so omote");
    EXPECT_EQ(readAll(file("names\\" + std::string(kAlpha) + "lpha.txt")), "alpha");
    EXPECT_EQ(readAll(file("names\\" + std::string(kOmote) + ".txt")), std::nullopt);
}

// 7-Zip flags the UTF-8 names it writes; Info-ZIP adds code page 932 ones.
TEST_F(ToolArchiveTest, AnArchiveMixingUtf8AndCodePage932NamesFindsBoth) {
    if (!toolPresent("7z") || !toolPresent("zip")) GTEST_SKIP() << "no 7z or zip";
    stage("日本/語.txt", "utf-8");
    stage(std::string(kOmote) + "/" + kSo + ".txt", "cp932");
    const std::string utf8Name = "'日本/語.txt'";
    archive("LC_ALL=C.UTF-8 7z a -tzip -mcu=on ../mixed.zip " + utf8Name);
    archive("zip -q ../mixed.zip '" + std::string(kOmote) + "/" + kSo + ".txt'");
    EXPECT_EQ(readAll(file("mixed\\" + std::string(kNihon) + "\\" + kGo + ".txt")), "utf-8");
    EXPECT_EQ(readAll(file("mixed\\" + std::string(kOmote) + "\\" + kSo + ".TXT")), "cp932");
}

// ---- Reasons in the log -----------------------------------------------------

// Each failed load names its file and its own reason, and the key nowhere.
TEST_F(ToolArchiveTest, FailedLoadsSayWhy) {
    if (!toolPresent("7z")) GTEST_SKIP() << "no 7z (p7zip-full)";
    const std::vector<unsigned char> png =
        tovra::test::encodePng(tovra::test::pngOf(2, 2, std::vector<tovra::test::Rgba>(4, {10, 20, 30})));
    // Padded, so that 7-Zip compresses it rather than store it; decoders
    // stop at the picture's end.
    stage("title.png", std::string(png.begin(), png.end()) + std::string(4000, '\0'));
    archive(std::string("7z a -tzip -mem=AES256 -p") + kKey + " ../locked.zip title.png");
    archive("7z a -tzip -mm=Deflate64 ../packed.zip title.png");
    // Damaged inside its deflated data, just past the local header and the
    // name and extra field that follow it.
    stage("noise.png", std::string(png.begin(), png.end()) + std::string(4000, 'n'));
    archive("7z a -tzip ../damaged.zip noise.png");
    std::string damaged = fileContent(file("damaged.zip"));
    const auto little16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(damaged[at]) |
                                        static_cast<unsigned char>(damaged[at + 1]) << 8);
    };
    const std::size_t data = 30 + little16(26) + little16(28);
    damaged[data + 10] = static_cast<char>(damaged[data + 10] ^ 0x55);
    std::ofstream(file("damaged.zip"), std::ios::binary | std::ios::trunc) << damaged;
    std::ofstream(file("junk.zip"), std::ios::binary) << std::string(100, 'j');

    const auto loadPicture = [](std::string picture) {
        return [picture] { return dxlib_image_load(picture.c_str(), 0, 0, 0); };
    };
    const auto line = [&](const std::string& name, const std::string& reason) {
        return "picture \"" + file(name) + "\" not loaded: " + reason;
    };
    dxlib_file_set_password(kWrongKey);
    expectEachLoadLogsItsLine({
        {"missing", loadPicture(file("none.png")), line("none.png", "not found")},
        {"wrong key", loadPicture(file("locked/title.png")),
         line("locked/title.png", "entry title.png in " + file("locked.zip") + ": the key is wrong")},
        {"method", loadPicture(file("packed/title.png")),
         line("packed/title.png",
              "entry title.png in " + file("packed.zip") + ": compression method Deflate64 is not supported")},
        {"damaged entry", loadPicture(file("damaged/noise.png")),
         line("damaged/noise.png",
              "entry noise.png in " + file("damaged.zip") + ": damaged (its data does not decompress)")},
        {"damaged archive", loadPicture(file("junk/title.png")),
         line("junk/title.png", "archive " + file("junk.zip") + " is damaged or no zip archive")},
    });
    dxlib_file_set_password(nullptr);
    const std::string log = logOfRun([&] { EXPECT_EQ(dxlib_sound_load(file("locked/title.png").c_str()), -1); });
    EXPECT_NE(log.find("sound \"" + file("locked/title.png") + "\" not loaded: entry title.png in " +
                       file("locked.zip") + ": enciphered, and no key is set"),
              std::string::npos)
        << log;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder())) {
        if (entry.path().extension() != ".zip" && entry.is_regular_file()) {
            EXPECT_EQ(fileContent(entry.path().string()).find("Qv8"), std::string::npos) << entry.path();
        }
    }
    ASSERT_EQ(init(32, 24), 0);
}

}  // namespace
