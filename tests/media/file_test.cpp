// The file and archive exports, run headless on files and zip archives that
// each test makes in a scratch folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "deflated_zip.h"
#include "file_open_recorder.h"
#include "picture_writer.h"
#include "scratch_dir.h"
#include "tovra_media.h"
#include "window_fixture.h"
#include "zip_writer.h"

namespace {

using tovra::test::ZipEntry;

// 表 and ソ in code page 932: both end in the byte of the backslash.
constexpr char kOmoteCp932[] = "\x95\x5C";
constexpr char kSoCp932[] = "\x83\x5C";

class FileTest : public tovra::test::FileExportTest {
protected:
    void writeFile(const std::string& name, const std::string& content) const {
        const std::filesystem::path target = scratchFolder() / name;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
    }
    void writeArchive(const std::string& name, const std::vector<ZipEntry>& entries) const {
        const std::filesystem::path target = scratchFolder() / name;
        std::filesystem::create_directories(target.parent_path());
        ASSERT_TRUE(tovra::test::writeZip(target.string(), entries)) << name;
    }

    // Everything a file holds, read through a handle in small pieces; nothing
    // when it cannot be opened.
    static std::optional<std::string> readAll(const std::string& path) {
        const int handle = dxlib_file_open(path.c_str());
        EXPECT_NE(handle, -1) << path;
        if (handle <= 0) return std::nullopt;
        std::string content;
        char chunk[7];
        for (int got; (got = dxlib_file_read(chunk, sizeof chunk, handle)) > 0;) content.append(chunk, got);
        EXPECT_EQ(dxlib_file_close(handle), 0);
        return content;
    }
};

// Every table of cases below is a struct whose name field names the case,
// in ctest's list and in failures alike.
template <class Case>
requires requires(const Case& test) { std::string(test.name); }
void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// 1000 bytes, each telling its position.
std::string numberedBytes() {
    std::string bytes;
    for (int at = 0; at < 1000; ++at) bytes += static_cast<char>(at % 251);
    return bytes;
}

// ---- Plain files ------------------------------------------------------------

struct PlainCase {
    const char* name;
    const char* file;
    std::int64_t size;                       // -1: cannot be opened
    std::int64_t skip;                       // bytes read before the reads below
    std::vector<std::pair<int, int>> reads;  // asked for, returned
};

// Reading through the holes of a sparse file in memory (tmpfs) costs neither
// page cache nor much time, unlike on a disk.
std::filesystem::path memoryFolder() {
    std::error_code missing;
    return std::filesystem::is_directory("/dev/shm", missing) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

class PlainFileTest : public FileTest, public ::testing::WithParamInterface<PlainCase> {
protected:
    std::string fileOfCase(const PlainCase& test) const {
        return std::string(test.file) == "huge.bin" ? memory_.file(test.file) : file(test.file);
    }

    tovra::test::ScratchDir memory_{memoryFolder()};
};

constexpr std::int64_t kFiveGigabytes = std::int64_t{5} << 30;

// What the standard library reads from a file at a position.
std::string bytesAt(const std::string& file, std::int64_t position, int count) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(position);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    in.read(bytes.data(), count);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

TEST_P(PlainFileTest, OpensMeasuresAndReads) {
    const PlainCase& test = GetParam();
    writeFile("data.bin", numberedBytes());
    std::filesystem::create_directory(file("folder"));
    {
        // Sparse, with a mark in its last four bytes: past 4 GB, so only
        // 64-bit offsets reach it.
        const std::string huge = memory_.file("huge.bin");
        std::ofstream{huge};
        ASSERT_EQ(::truncate(huge.c_str(), kFiveGigabytes - 4), 0);
        std::ofstream(huge, std::ios::binary | std::ios::app) << "END!";
    }

    const std::string opened = fileOfCase(test);
    EXPECT_EQ(dxlib_file_size(opened.c_str()), test.size);
    const int handle = dxlib_file_open(opened.c_str());
    if (test.size < 0) {
        EXPECT_EQ(handle, 0);
        return;
    }
    ASSERT_GT(handle, 0);
    // Pieces of 1 MB stay in the processor's cache: the 5 GB go several
    // times faster than in pieces of 16 MB.
    std::vector<char> buffer(1 << 20);
    std::int64_t position = 0;
    while (position < test.skip) {
        const auto piece = static_cast<int>(std::min<std::int64_t>(buffer.size(), test.skip - position));
        const int got = dxlib_file_read(buffer.data(), piece, handle);
        ASSERT_GT(got, 0) << "at " << position;
        position += got;
    }
    for (const auto& [asked, returned] : test.reads) {
        const int got = dxlib_file_read(buffer.data(), asked, handle);
        EXPECT_EQ(got, returned) << "asked for " << asked << " at " << position;
        if (got <= 0) continue;
        EXPECT_EQ(std::string(buffer.data(), got), bytesAt(opened, position, got)) << "at " << position;
        position += got;
    }
    EXPECT_EQ(dxlib_file_close(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainFileTest,
    ::testing::Values(PlainCase{"Missing", "missing.bin", -1, 0, {}}, PlainCase{"Directory", "folder", -1, 0, {}},
                      PlainCase{"HundredAtTenBeforeTheEnd", "data.bin", 1000, 990, {{100, 10}}},
                      PlainCase{"FromTheStart", "data.bin", 1000, 0, {{3, 3}, {2, 2}, {995, 995}, {1, 0}}},
                      PlainCase{"ZeroBytes", "data.bin", 1000, 0, {{0, 0}, {1, 1}, {0, 0}, {1, 1}}},
                      PlainCase{"AfterTheEnd", "data.bin", 1000, 1000, {{10, 0}, {1, 0}, {0, 0}}},
                      PlainCase{
                          "FiveGigabytesSparse", "huge.bin", kFiveGigabytes, kFiveGigabytes - 4, {{100, 4}, {1, 0}}}),
    CaseName());

TEST_F(FileTest, InvalidAndReleasedHandlesReadAndCloseAsFailures) {
    writeFile("data.bin", "abc");
    char buffer[4];
    EXPECT_EQ(dxlib_file_read(buffer, 4, 12345), -1);
    EXPECT_EQ(dxlib_file_read(buffer, 4, -1), -1);
    EXPECT_EQ(dxlib_file_read(buffer, 4, 0), -1);
    const int handle = dxlib_file_open(file("data.bin").c_str());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(dxlib_file_read(nullptr, 4, handle), -1);
    EXPECT_EQ(dxlib_file_read(buffer, -1, handle), -1);
    EXPECT_EQ(dxlib_file_read(nullptr, 0, handle), 0);
    EXPECT_EQ(dxlib_file_close(handle), 0);
    EXPECT_EQ(dxlib_file_read(buffer, 4, handle), -1);
    EXPECT_EQ(dxlib_file_close(handle), -1);
    EXPECT_EQ(dxlib_file_open(nullptr), 0);
    EXPECT_EQ(dxlib_file_size(nullptr), -1);
}

TEST_F(FileTest, OneReleaseFreesFilesAndOtherKindsAlike) {
    writeFile("data.bin", "abc");
    const int opened = dxlib_file_open(file("data.bin").c_str());
    ASSERT_GT(opened, 0);
    EXPECT_EQ(dxlib_image_free(opened), 0);
    EXPECT_EQ(dxlib_file_close(opened), -1);

    const int font = dxlib_font_load_default(16);
    ASSERT_GT(font, 0);
    EXPECT_EQ(dxlib_file_close(font), 0);
    EXPECT_EQ(dxlib_font_free(font), -1);

    const int another = dxlib_file_open(file("data.bin").c_str());
    ASSERT_GT(another, 0);
    EXPECT_EQ(dxlib_sound_free(another), 0);
    char buffer[4];
    EXPECT_EQ(dxlib_file_read(buffer, 4, another), -1);
}

TEST_F(FileTest, ShutDownReleasesOpenFiles) {
    writeFile("data.bin", "abc");
    const int handle = dxlib_file_open(file("data.bin").c_str());
    ASSERT_GT(handle, 0);
    dxlib_window_exit();
    ASSERT_EQ(init(32, 24), 0);
    char buffer[4];
    EXPECT_EQ(dxlib_file_read(buffer, 4, handle), -1);
    EXPECT_EQ(dxlib_file_close(handle), -1);
}

// ---- Windows paths ----------------------------------------------------------

struct WindowsPathCase {
    const char* name;
    std::string onDisk;   // UTF-8, below the scratch folder
    std::string request;  // code page 932, below the scratch folder
};

class WindowsPathTest : public FileTest, public ::testing::WithParamInterface<WindowsPathCase> {};

TEST_P(WindowsPathTest, FindsTheFileWrittenOnDisk) {
    const WindowsPathCase& test = GetParam();
    writeFile(test.onDisk, "found " + test.onDisk);
    EXPECT_EQ(readAll(file(test.request)), "found " + test.onDisk);
    EXPECT_EQ(dxlib_file_size(file(test.request).c_str()), static_cast<std::int64_t>(6 + test.onDisk.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsPathTest,
                         ::testing::Values(WindowsPathCase{"Backslashes", "sub/inner/file.txt", "sub\\inner\\file.txt"},
                                           WindowsPathCase{"MixedSeparators", "sub/inner/file.txt",
                                                           "sub/inner\\file.txt"},
                                           // Converting after looking for separators would split both names.
                                           WindowsPathCase{"NamesEndingInTheBackslashByte", "表/ソ.txt",
                                                           std::string(kOmoteCp932) + "\\" + kSoCp932 + ".txt"},
                                           WindowsPathCase{"MixedCase", "Pictures/Title.PNG", "pictures\\TITLE.png"},
                                           WindowsPathCase{"MixedCaseBelowAJapaneseName", "表/Cards/Knight.png",
                                                           std::string(kOmoteCp932) + "\\cards\\knight.PNG"}),
                         CaseName());

// A folder's names, once listed, are kept while the folder stays as it
// was: a name in another case is then looked up without listing it again,
// and a file added or removed shows at once, as the folder's modification
// time changes with it. Its times are set back here, to what an installed
// game's folders have: a folder changed within the last seconds is listed
// at every look.
TEST_F(FileTest, NamesInAnotherCaseAreLookedUpInAListingKeptUntilTheFolderChanges) {
    writeFile("kept/Alpha.txt", "alpha");
    const std::filesystem::path folder = scratchFolder() / "kept";
    const auto changedLongAgo = [&](int minutes) {
        std::filesystem::last_write_time(folder,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes));
    };
    changedLongAgo(60);
    tovra::test::FileOpenRecorder opens(folder.string());
    ASSERT_TRUE(opens.valid());

    EXPECT_EQ(readAll(file("kept/ALPHA.TXT")), "alpha");
    EXPECT_EQ(opens.opensOfTheDirectory(), 1);
    EXPECT_EQ(readAll(file("kept/alpha.TXT")), "alpha");
    EXPECT_EQ(readAll(file("kept/Beta.txt")), std::nullopt);
    EXPECT_EQ(opens.opensOfTheDirectory(), 0) << "listed again though nothing changed";

    writeFile("kept/Beta.txt", "beta");
    changedLongAgo(50);
    EXPECT_EQ(readAll(file("kept/BETA.TXT")), "beta");
    EXPECT_EQ(readAll(file("KEPT/alpha.txt")), "alpha");
    EXPECT_EQ(opens.opensOfTheDirectory(), 1);

    std::filesystem::remove(folder / "Alpha.txt");
    changedLongAgo(40);
    EXPECT_EQ(readAll(file("kept/ALPHA.TXT")), std::nullopt);
    EXPECT_EQ(readAll(file("kept/beta.TXT")), "beta");
    EXPECT_EQ(opens.opensOfTheDirectory(), 1);

    // Changed just now: listed at every look, and right at each.
    writeFile("kept/Gamma.txt", "gamma");
    EXPECT_EQ(readAll(file("kept/GAMMA.TXT")), "gamma");
    std::filesystem::remove(folder / "Gamma.txt");
    EXPECT_EQ(readAll(file("kept/GAMMA.TXT")), std::nullopt);
    EXPECT_EQ(opens.opensOfTheDirectory(), 2);
}

TEST_F(FileTest, NamesDifferingOnlyInCaseTakeTheExactOneFirst) {
    writeFile("case/a.png", "lower");
    writeFile("case/A.PNG", "upper");
    EXPECT_EQ(readAll(file("case/a.png")), "lower");
    EXPECT_EQ(readAll(file("case/A.PNG")), "upper");
    // Neither is exact: the first in byte order.
    EXPECT_EQ(readAll(file("case/a.PNG")), "upper");
    EXPECT_EQ(readAll(file("case/b.png")), std::nullopt);
}

TEST_F(FileTest, PicturesFollowWindowsPaths) {
    const std::vector<unsigned char> png =
        tovra::test::encodePng(tovra::test::pngOf(3, 2, std::vector<tovra::test::Rgba>(6, {10, 20, 30})));
    writeFile("Image/Title.png", std::string(png.begin(), png.end()));
    const int picture = dxlib_image_load(file("image\\TITLE.PNG").c_str(), 0, 0, 0);
    ASSERT_GT(picture, 0);
    int width = 0, height = 0;
    EXPECT_EQ(dxlib_image_get_size(picture, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

// ---- Whole-file reads -------------------------------------------------------

// A PNG padded with zeros to a size: decoders stop at its end, so only the
// bound refuses it.
void writePaddedPng(const std::string& file, std::int64_t size) {
    const std::vector<unsigned char> png =
        tovra::test::encodePng(tovra::test::pngOf(2, 2, std::vector<tovra::test::Rgba>(4, {200, 10, 10})));
    ASSERT_TRUE(tovra::test::writeFile(file, png));
    ASSERT_EQ(::truncate(file.c_str(), size), 0);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(FileTest, WholeFileReadsRefuseFilesLargerThan256MegabytesBeforeReadingThem) {
    writePaddedPng(file("too_large.png"), (std::int64_t{256} << 20) + 1);
    const long before = peakKilobytes();
    EXPECT_EQ(dxlib_image_load(file("too_large.png").c_str(), 0, 0, 0), -1);
    EXPECT_LT(peakKilobytes() - before, 16 * 1024) << "kilobytes";
    // The file family streams, so it reads such a file all the same.
    EXPECT_EQ(dxlib_file_size(file("too_large.png").c_str()), (std::int64_t{256} << 20) + 1);
}

TEST_F(FileTest, WholeFileReadsTakeFilesOf256Megabytes) {
    writePaddedPng(file("largest.png"), std::int64_t{256} << 20);
    EXPECT_GT(dxlib_image_load(file("largest.png").c_str(), 0, 0, 0), 0);
}

TEST_F(FileTest, PipesAndDevicesCannotBeOpened) {
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    // Neither may wait for a writer or read for ever.
    for (const std::string& special : {file("pipe"), std::string("/dev/zero"), std::string("/dev/null")}) {
        EXPECT_EQ(dxlib_image_load(special.c_str(), 0, 0, 0), -1) << special;
        EXPECT_EQ(dxlib_file_open(special.c_str()), 0) << special;
        EXPECT_EQ(dxlib_file_size(special.c_str()), -1) << special;
    }
}

// ---- Archives ---------------------------------------------------------------

TEST_F(FileTest, ArchivesStandInForFoldersInnermostFirstAndTheDiskFirstOfAll) {
    writeArchive("image/cards.zip", {{"knight.png", "inner knight"}, {"king.png", "inner king"}});
    writeArchive(
        "image.zip",
        {{"cards/knight.png", "outer knight"}, {"cards/queen.png", "outer queen"}, {"title.png", "outer title"}});
    writeFile("image/cards/king.png", "disk king");

    EXPECT_EQ(readAll(file("image/cards/knight.png")), "inner knight");
    EXPECT_EQ(readAll(file("image/cards/queen.png")), "outer queen");
    EXPECT_EQ(readAll(file("image/cards/king.png")), "disk king");
    EXPECT_EQ(readAll(file("image/title.png")), "outer title");
    EXPECT_EQ(readAll(file("image/cards/jack.png")), std::nullopt);
    EXPECT_EQ(dxlib_file_size(file("image/cards/queen.png").c_str()), 11);
    EXPECT_EQ(dxlib_file_size(file("image/cards/jack.png").c_str()), -1);
}

TEST_F(FileTest, ArchivesFollowWindowsPaths) {
    writeArchive("Image.zip", {{"Cards/Knight.png", "knight"}, {"表/ソ.txt", "japanese"}});
    EXPECT_EQ(readAll(file("image\\cards\\KNIGHT.png")), "knight");
    EXPECT_EQ(readAll(file(std::string("IMAGE\\") + kOmoteCp932 + "\\" + kSoCp932 + ".txt")), "japanese");
}

TEST_F(FileTest, PicturesLoadFromArchives) {
    const std::vector<unsigned char> png =
        tovra::test::encodePng(tovra::test::pngOf(5, 4, std::vector<tovra::test::Rgba>(20, {10, 200, 30})));
    writeArchive("image.zip", {{"title.png", std::string(png.begin(), png.end())}});
    const int picture = dxlib_image_load(file("image/title.png").c_str(), 0, 0, 0);
    ASSERT_GT(picture, 0);
    int width = 0, height = 0;
    EXPECT_EQ(dxlib_image_get_size(picture, &width, &height), 0);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
}

TEST_F(FileTest, TheFlagOffLeavesArchivesAlone) {
    writeArchive("pack.zip", {{"a.txt", "packed"}});
    EXPECT_EQ(dxlib_file_set_archive_flag(0), 0);
    EXPECT_EQ(readAll(file("pack/a.txt")), std::nullopt);
    EXPECT_EQ(dxlib_file_size(file("pack/a.txt").c_str()), -1);
    EXPECT_EQ(dxlib_file_set_archive_flag(5), 0);
    EXPECT_EQ(readAll(file("pack/a.txt")), "packed");
}

struct ExtensionCase {
    const char* name;
    std::optional<std::string> extension;  // nothing: null
    std::string archiveFound;              // the extension of the archive that opens
};

class ArchiveExtensionTest : public FileTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ArchiveExtensionTest, NamesTheArchivesLookedAt) {
    const ExtensionCase& test = GetParam();
    const std::string longest(63, 'e');
    for (const std::string& extension : {std::string("zip"), std::string("dat"), longest, longest + "e"}) {
        writeArchive("pack." + extension, {{"a.txt", extension}});
    }
    EXPECT_EQ(dxlib_file_set_archive_extention(test.extension ? test.extension->c_str() : nullptr), 0);
    EXPECT_EQ(readAll(file("pack/a.txt")), test.archiveFound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveExtensionTest,
    ::testing::Values(ExtensionCase{"Another", "dat", "dat"}, ExtensionCase{"Null", std::nullopt, "zip"},
                      ExtensionCase{"Empty", "", "zip"},
                      ExtensionCase{"SixtyThreeCharacters", std::string(63, 'e'), std::string(63, 'e')},
                      ExtensionCase{"SixtyFourCharacters", std::string(64, 'e'), "zip"}),
    CaseName());

TEST_F(FileTest, AnotherExtensionLeavesZipArchivesAlone) {
    writeArchive("pack.zip", {{"a.txt", "zip"}});
    dxlib_file_set_archive_extention("dat");
    EXPECT_EQ(readAll(file("pack/a.txt")), std::nullopt);
}

struct KeyCase {
    const char* name;
    int cipher;
    const char* enciphered;  // the key the entry is enciphered with
    const char* given;       // the key set, or null
    bool opens;
};

class EncipheredEntryTest : public FileTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EncipheredEntryTest, OpensEncipheredEntriesWithTheRightKeyOnly) {
    const KeyCase& test = GetParam();
    const std::string secret(3000, 's');
    writeArchive("locked.zip", {{"secret.txt", secret, test.cipher, test.enciphered}, {"open.txt", "plain"}});
    EXPECT_EQ(dxlib_file_set_password(test.given), 0);
    EXPECT_EQ(readAll(file("locked/secret.txt")), test.opens ? std::optional(secret) : std::nullopt);
    // A size query reads only the cipher's header, which a wrong key of the
    // traditional cipher gets past one time in 256: then it gives the size.
    const std::int64_t size = dxlib_file_size(file("locked/secret.txt").c_str());
    const bool headerOnlyCheck = !test.opens && test.cipher == ZIP_EM_TRAD_PKWARE && test.given && *test.given;
    if (headerOnlyCheck) {
        EXPECT_TRUE(size == -1 || size == 3000) << size;
    } else {
        EXPECT_EQ(size, test.opens ? 3000 : -1);
    }
    // The key does not stand in the way of entries that are not enciphered.
    EXPECT_EQ(readAll(file("locked/open.txt")), "plain");
}

constexpr char kTwentyCharacters[] = "abcdefghijklmnopqrst";
constexpr char kFirstTwelve[] = "abcdefghijkl";

INSTANTIATE_TEST_SUITE_P(
    Cases, EncipheredEntryTest,
    ::testing::Values(KeyCase{"Aes256", ZIP_EM_AES_256, "k3y", "k3y", true},
                      KeyCase{"Traditional", ZIP_EM_TRAD_PKWARE, "k3y", "k3y", true},
                      KeyCase{"Aes256WrongKey", ZIP_EM_AES_256, "k3y", "key", false},
                      KeyCase{"TraditionalWrongKey", ZIP_EM_TRAD_PKWARE, "k3y", "key", false},
                      KeyCase{"Aes256NoKey", ZIP_EM_AES_256, "k3y", nullptr, false},
                      KeyCase{"TraditionalNoKey", ZIP_EM_TRAD_PKWARE, "k3y", nullptr, false},
                      KeyCase{"Aes256EmptyKey", ZIP_EM_AES_256, "k3y", "", false},
                      KeyCase{"LongKeyWorksAsItsFirstTwelve", ZIP_EM_AES_256, kFirstTwelve, kTwentyCharacters, true},
                      KeyCase{"LongKeyIsNotUsedWhole", ZIP_EM_AES_256, kTwentyCharacters, kTwentyCharacters, false},
                      KeyCase{"LongTraditionalKeyWorksAsItsFirstTwelve", ZIP_EM_TRAD_PKWARE, kFirstTwelve,
                              kTwentyCharacters, true}),
    CaseName());

TEST_F(FileTest, ANullKeyRemovesTheKey) {
    writeArchive("locked.zip", {{"secret.txt", "secret", ZIP_EM_AES_256, "k3y"}});
    dxlib_file_set_password("k3y");
    EXPECT_EQ(readAll(file("locked/secret.txt")), "secret");
    dxlib_file_set_password(nullptr);
    EXPECT_EQ(readAll(file("locked/secret.txt")), std::nullopt);
}

// A wrong key gets past the traditional cipher's one-byte check one time in
// 256: with many entries, some do (all but one time in ten million). Such an
// entry opens for no read, as only its whole check sum tells; a size query,
// which reads only the cipher's header, gives its size.
TEST_F(FileTest, AWrongKeyOpensNoTraditionalEntryEvenWhenItPassesTheCiphersOwnCheck) {
    constexpr int kEntries = 4096;
    std::vector<ZipEntry> entries;
    for (int number = 0; number < kEntries; ++number) {
        entries.push_back({"e" + std::to_string(number), std::string(64, 'x'), ZIP_EM_TRAD_PKWARE, "right"});
    }
    writeArchive("locked.zip", entries);
    dxlib_file_set_password("wrong");
    int sized = 0;
    for (int number = 0; number < kEntries; ++number) {
        const std::string entry = file("locked/e" + std::to_string(number));
        EXPECT_EQ(dxlib_file_open(entry.c_str()), 0) << number;
        const std::int64_t size = dxlib_file_size(entry.c_str());
        EXPECT_TRUE(size == -1 || size == 64) << number << ": " << size;
        if (size == 64) ++sized;
    }
    EXPECT_GT(sized, 0);
    EXPECT_LT(sized, kEntries / 64);
}

TEST_F(FileTest, TheKeyIsWrittenNowhere) {
    dxlib_window_exit();
    ASSERT_EQ(init(32, 24, 1), 0);
    writeArchive("locked.zip", {{"secret.txt", "secret", ZIP_EM_AES_256, "Zq7-secret"}});
    dxlib_file_set_password("Zq7-secret");
    EXPECT_EQ(readAll(file("locked/secret.txt")), "secret");
    dxlib_file_set_password("Zq7-wrong");
    EXPECT_EQ(readAll(file("locked/secret.txt")), std::nullopt);
    dxlib_window_exit();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratchFolder())) {
        if (!entry.is_regular_file() || entry.path().extension() == ".zip") continue;
        std::ifstream written(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find("Zq7"), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(std::filesystem::exists(file("Log.txt")));
}

// A keyed open or size query that fails says why in tovra_media_last_error(),
// as its log line does: the entry, the archive and the key's fault, but
// neither the key given nor any part of it.
struct KeyedFailureCase {
    const char* name;
    int cipher;
    const char* given;  // the key set, or null
    bool measure;       // dxlib_file_size rather than dxlib_file_open
};

class KeyedFailureTest : public FileTest, public ::testing::WithParamInterface<KeyedFailureCase> {};

TEST_P(KeyedFailureTest, TheLastErrorSaysWhyButNeverTheKey) {
    const KeyedFailureCase& test = GetParam();
    writeArchive("locked.zip", {{"secret.txt", std::string(3000, 's'), test.cipher, "Zq7-right"}});
    dxlib_file_set_password(test.given);
    const std::string entry = file("locked/secret.txt");
    if (test.measure) {
        ASSERT_EQ(dxlib_file_size(entry.c_str()), -1);
    } else {
        ASSERT_EQ(dxlib_file_open(entry.c_str()), 0);
    }
    const std::string reason = tovra_media_last_error();
    EXPECT_NE(reason.find(test.measure ? "not measured" : "not opened"), std::string::npos) << reason;
    EXPECT_NE(reason.find("secret.txt"), std::string::npos) << reason;
    EXPECT_NE(reason.find("locked.zip"), std::string::npos) << reason;
    EXPECT_NE(reason.find("key"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("Zq7"), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyedFailureTest,
                         ::testing::Values(KeyedFailureCase{"Aes256WrongKeyOpen", ZIP_EM_AES_256, "Zq7-wrong", false},
                                           KeyedFailureCase{"Aes256WrongKeySize", ZIP_EM_AES_256, "Zq7-wrong", true},
                                           KeyedFailureCase{"Aes256NoKeyOpen", ZIP_EM_AES_256, nullptr, false},
                                           KeyedFailureCase{"TraditionalWrongKeyOpen", ZIP_EM_TRAD_PKWARE, "Zq7-wrong",
                                                            false},
                                           KeyedFailureCase{"TraditionalNoKeySize", ZIP_EM_TRAD_PKWARE, nullptr, true}),
                         CaseName());

TEST_F(FileTest, EntriesThatLeaveTheArchiveAreNeverMatched) {
    writeArchive("pack.zip",
                 {{"../x.txt", "parent"}, {"/y.txt", "root"}, {"a/../../z.txt", "deeper"}, {"safe.txt", "safe"}});
    EXPECT_EQ(readAll(file("pack/../x.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack/x.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack//y.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack/y.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack/z.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack/a/../../z.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("pack/safe.txt")), "safe");
}

TEST_F(FileTest, DamagedArchivesHoldNothing) {
    writeFile("junk.zip", std::string(4096, 'j'));
    writeArchive("cut.zip", {{"a.txt", std::string(5000, 'a')}});
    const std::uintmax_t whole = std::filesystem::file_size(file("cut.zip"));
    std::filesystem::resize_file(file("cut.zip"), whole - 30);
    writeFile("junk/b.txt", "on disk");

    EXPECT_EQ(readAll(file("junk/a.txt")), std::nullopt);
    EXPECT_EQ(dxlib_file_size(file("junk/a.txt").c_str()), -1);
    EXPECT_EQ(readAll(file("cut/a.txt")), std::nullopt);
    EXPECT_EQ(readAll(file("junk/b.txt")), "on disk");
}

TEST_F(FileTest, AnArchiveReplacedOnDiskIsOpenedAfresh) {
    writeArchive("pack.zip", {{"a.txt", "first"}});
    EXPECT_EQ(readAll(file("pack/a.txt")), "first");
    writeArchive("next.zip", {{"a.txt", "second, longer"}});
    std::filesystem::rename(file("next.zip"), file("pack.zip"));
    EXPECT_EQ(readAll(file("pack/a.txt")), "second, longer");
}

// How many of this process's file descriptors are open on a file.
int descriptorsOpenOn(const std::string& file) {
    int count = 0;
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(descriptor.path(), unreadable) == file) ++count;
    }
    return count;
}

TEST_F(FileTest, ArchivesStayOpenUntilTheSettingsChangeOrShutDown) {
    writeArchive("pack.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 0);
    EXPECT_EQ(readAll(file("pack/a.txt")), "a");
    EXPECT_EQ(readAll(file("pack/b.txt")), "b");
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 1);
    dxlib_file_set_password("other");
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 0);
    EXPECT_EQ(readAll(file("pack/a.txt")), "a");
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 1);
    dxlib_window_exit();
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 0);
    // Files are read without the platform running too.
    EXPECT_EQ(readAll(file("pack/a.txt")), "a");
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 1);
    dxlib_window_exit();
    EXPECT_EQ(descriptorsOpenOn(file("pack.zip")), 0);
}

TEST_F(FileTest, OpenEntriesOutliveSettingChanges) {
    writeArchive("pack.zip", {{"a.txt", "abcdef"}});
    const int handle = dxlib_file_open(file("pack/a.txt").c_str());
    ASSERT_GT(handle, 0);
    char buffer[3];
    EXPECT_EQ(dxlib_file_read(buffer, 3, handle), 3);
    dxlib_file_set_archive_flag(0);
    dxlib_file_set_password("other");
    std::filesystem::remove(file("pack.zip"));
    EXPECT_EQ(dxlib_file_read(buffer, 3, handle), 3);
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_EQ(dxlib_file_read(buffer, 3, handle), 0);
    EXPECT_EQ(dxlib_file_close(handle), 0);
}

// An entry whose headers claim 4 GB, with 1 MB of data behind them.
void writeArchiveClaimingFourGigabytes(const std::string& file) {
    ASSERT_TRUE(tovra::test::writeZip(file, {{"big.bin", std::string(1 << 20, 'b')}}));
    std::fstream archive(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(archive)), std::istreambuf_iterator<char>());
    const std::uint32_t claimed = 0xFFFFFFF0u;
    const auto claim = [&](std::size_t at) {
        for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<char>(claimed >> shift);
    };
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    claim(22);  // uncompressed size in the local header
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    claim(central + 24);  // and in the central directory
    archive.seekp(0);
    archive.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The read that would deliver its stated size already finds more behind it,
// and fails, as does every read after.
TEST_F(FileTest, AnEntryLongerThanItsDirectoryStatesFailsTheReadThatReachesTheStatedSize) {
    // The directory says 10 bytes; the entry inflates to 50,000,000.
    const std::string archive = file("lying.zip"), entry = file("lying/data.bin");
    ASSERT_TRUE(
        tovra::test::writeDeflatedZip(archive, "data.bin", tovra::test::headerThenFill({}, 50'000'000, 'x'), 10));
    EXPECT_EQ(dxlib_file_size(entry.c_str()), 10);
    struct Case {
        const char* name;
        std::vector<int> reads;    // sizes asked for in turn
        std::vector<int> results;  // what each gives
    };
    const Case cases[] = {
        {"the stated size, then past it", {10, 1, 1}, {-1, -1, -1}},
        {"in pieces", {4, 4, 4}, {4, 4, -1}},
        {"all at once", {1 << 20}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int handle = dxlib_file_open(entry.c_str());
        ASSERT_GT(handle, 0);
        std::vector<char> buffer(1 << 20);
        for (std::size_t read = 0; read < c.reads.size(); ++read)
            EXPECT_EQ(dxlib_file_read(buffer.data(), c.reads[read], handle), c.results[read]) << "read " << read;
        EXPECT_EQ(dxlib_file_close(handle), 0);
    }
    // An entry that ends where its directory says reads to its end.
    ASSERT_TRUE(
        tovra::test::writeDeflatedZip(file("honest.zip"), "data.bin", tovra::test::headerThenFill({}, 10, 'x')));
    const std::optional<std::string> honest = readAll(file("honest/data.bin"));
    EXPECT_EQ(honest, std::string(10, 'x'));
    dxlib_window_exit();
    setenv("TOVRA_MEDIA_LOG", file("files.log").c_str(), 1);
    ASSERT_EQ(init(32, 24), 0);
    EXPECT_EQ(dxlib_image_load(entry.c_str(), 0, 0, 0), -1);
    dxlib_window_exit();
    std::stringstream log;
    log << std::ifstream(file("files.log")).rdbuf();
    EXPECT_NE(log.str().find("picture \"" + entry + "\" not loaded: entry data.bin in " + archive +
                             ": damaged (it holds more than the 10 bytes its directory states)"),
              std::string::npos)
        << log.str();
}

TEST_F(FileTest, AnEntryClaimingFourGigabytesCostsOnlyWhatIsRead) {
    writeArchiveClaimingFourGigabytes(file("big.zip"));
    EXPECT_EQ(dxlib_file_size(file("big/big.bin").c_str()), 0xFFFFFFF0);
    const long before = peakKilobytes();
    const int handle = dxlib_file_open(file("big/big.bin").c_str());
    ASSERT_GT(handle, 0);
    std::vector<char> buffer(256 << 10);
    std::int64_t total = 0;
    int got = 0;
    while ((got = dxlib_file_read(buffer.data(), static_cast<int>(buffer.size()), handle)) > 0) total += got;
    // Its data ends long before the size stated: the read that finds the
    // end is a failure.
    EXPECT_EQ(got, -1);
    EXPECT_EQ(total, 1 << 20);
    EXPECT_EQ(dxlib_file_close(handle), 0);
    EXPECT_EQ(dxlib_image_load(file("big/big.bin").c_str(), 0, 0, 0), -1);
    EXPECT_LT(peakKilobytes() - before, 16 * 1024) << "kilobytes";
}

}  // namespace
