// File benchmark: open, read whole and close 1,000 small files on disk (as
// written, and named in another case, which makes the layer look them up)
// and the same files from one zip archive standing in for their folder;
// then dxlib_image_load of every game picture from assets/image and from an
// image.zip of the same files. Beside each archive, `unzip -p` of the same
// entries into /dev/null, timed in the same run. Last, 10,000 handles on the
// game's pictures held at once, as a card database of 10,000 heroes loads
// them: from the files (whose pixels each later load takes again) and from
// the files' bytes in memory (each load hashes and compares its bytes), with
// the heap memory each handle adds.
//
//   tovra_bench_files [ROUNDS]
//
// Each figure is the median of ROUNDS rounds (default 7).
#include <malloc.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scratch_dir.h"
#include "tovra_media.h"
#include "zip_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kSmallFiles = 1000;

double medianMilliseconds(int rounds, const std::function<void()>& round) {
    std::vector<double> times;
    for (int at = 0; at < rounds; ++at) {
        const Clock::time_point start = Clock::now();
        round();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double milliseconds, int items) {
    std::printf("  %-52s %9.2f ms  %8.1f us each\n", what, milliseconds, 1000.0 * milliseconds / items);
}

std::string smallName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "note%04d.dat", number);
    return name;
}

// Between 500 bytes and 4 KB of text that compresses as text does.
std::string smallContent(int number) {
    std::string content;
    const std::size_t size = 500 + static_cast<std::size_t>(number * 37 % 3600);
    while (content.size() < size) content += "card " + std::to_string(number * 7919 % 1000) + " hp ap; ";
    content.resize(size);
    return content;
}

// Opens, reads to the end and closes; false when the file would not open.
bool readThrough(const std::string& path) {
    const int handle = dxlib_file_open(path.c_str());
    if (handle <= 0) return false;
    char buffer[4096];
    while (dxlib_file_read(buffer, sizeof buffer, handle) > 0) {
    }
    dxlib_file_close(handle);
    return true;
}

void readAllOrDie(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!readThrough(path)) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            std::exit(1);
        }
    }
}

void loadAllOrDie(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const int picture = dxlib_image_load(path.c_str(), 255, 255, 255);
        if (picture < 0) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            std::exit(1);
        }
        dxlib_image_free(picture);
    }
}

void runOrDie(const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The bytes malloc has handed out and not had back: what handles add, which
// the resident size shows only once freed pages are used up.
std::size_t heapInUse() { return mallinfo2().uordblks; }

constexpr int kHeldHandles = 10'000;

// kHeldHandles loads through load(index of the picture), all held, then
// released: the milliseconds of the loads, and the heap bytes they added.
template <class Load>
std::pair<double, double> holdAndRelease(int pictures, Load load) {
    std::vector<int> handles;
    handles.reserve(kHeldHandles);
    const std::size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    for (int at = 0; at < kHeldHandles; ++at) {
        handles.push_back(load(at % pictures));
        if (handles.back() < 0) {
            std::fprintf(stderr, "cannot load picture %d\n", at % pictures);
            std::exit(1);
        }
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double added = static_cast<double>(heapInUse()) - static_cast<double>(before);
    for (const int handle : handles) dxlib_image_free(handle);
    return {milliseconds, added};
}

std::string fileContent(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    setenv("TOVRA_MEDIA_HEADLESS", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    tovra::test::ScratchDir scratch;
    if (scratch.path().empty() || dxlib_window_init(800, 600, "bench", -1, 1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "no scratch folder or no headless platform\n");
        return 1;
    }

    // 1,000 small files in a folder, and the same in an archive for another.
    fs::create_directories(scratch.path() / "disk" / "notes");
    fs::create_directories(scratch.path() / "packed");
    std::vector<tovra::test::ZipEntry> notes;
    std::vector<std::string> onDisk, onDiskOtherCase, inArchive;
    for (int number = 0; number < kSmallFiles; ++number) {
        const std::string name = smallName(number);
        std::ofstream(scratch.path() / "disk" / "notes" / name, std::ios::binary) << smallContent(number);
        notes.emplace_back(name, smallContent(number));
        onDisk.push_back(scratch.file("disk/notes/" + name));
        onDiskOtherCase.push_back(scratch.file("disk/NOTES/" + upperCase(name)));
        inArchive.push_back(scratch.file("packed/notes/" + name));
    }
    // Written long ago, as an installed game's folders are: the listing of a
    // folder changed within the last seconds is not kept.
    for (const char* folder : {"disk", "disk/notes"}) {
        fs::last_write_time(scratch.path() / folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    const std::string notesArchive = scratch.file("packed/notes.zip");
    if (!tovra::test::writeZip(notesArchive, notes)) return 1;

    // The game's pictures, and the same packed.
    const fs::path pictureFolder = fs::path(TOVRA_ASSETS_DIR) / "image";
    std::vector<tovra::test::ZipEntry> pictureEntries;
    std::vector<std::string> pictures, packedPictures;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pictureFolder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string name = fs::relative(entry.path(), pictureFolder).string();
        pictureEntries.emplace_back(name, fileContent(entry.path()));
        pictures.push_back(entry.path().string());
        packedPictures.push_back(scratch.file("game/image/" + name));
    }
    fs::create_directories(scratch.path() / "game");
    const std::string pictureArchive = scratch.file("game/image.zip");
    if (!tovra::test::writeZip(pictureArchive, pictureEntries)) return 1;
    const auto pictureCount = static_cast<int>(pictures.size());

    std::printf("tovra_bench_files: median of %d rounds\n", rounds);
    std::printf("%d small files (500 B to 4 KB), open, read whole, close:\n", kSmallFiles);
    report("on disk, as written", medianMilliseconds(rounds, [&] { readAllOrDie(onDisk); }), kSmallFiles);
    report("on disk, named in another case", medianMilliseconds(rounds, [&] { readAllOrDie(onDiskOtherCase); }),
           kSmallFiles);
    report("from one archive standing in for the folder", medianMilliseconds(rounds, [&] { readAllOrDie(inArchive); }),
           kSmallFiles);
    report("unzip -p of the archive's entries (one process)",
           medianMilliseconds(rounds, [&] { runOrDie("unzip -p " + notesArchive + " > /dev/null"); }), kSmallFiles);

    std::printf("%d game pictures, dxlib_image_load and release:\n", pictureCount);
    report("from assets/image", medianMilliseconds(rounds, [&] { loadAllOrDie(pictures); }), pictureCount);
    report("from image.zip", medianMilliseconds(rounds, [&] { loadAllOrDie(packedPictures); }), pictureCount);
    report("unzip -p of image.zip's entries (one process)",
           medianMilliseconds(rounds, [&] { runOrDie("unzip -p " + pictureArchive + " > /dev/null"); }), pictureCount);

    std::printf("%d handles held on the %d game pictures (min / median / max of %d rounds):\n", kHeldHandles,
                pictureCount, rounds);
    std::vector<std::string> pictureBytes;
    for (const std::string& picture : pictures) pictureBytes.push_back(fileContent(picture));
    // One handle on each picture held throughout, so that the rounds count
    // what a further handle costs, not the pixels decoded for the first.
    std::vector<int> firstHandles;
    for (const std::string& picture : pictures)
        firstHandles.push_back(dxlib_image_load(picture.c_str(), 255, 255, 255));
    const auto heldFigures = [&](const char* what, auto load) {
        std::vector<double> times, bytes;
        for (int round = 0; round < rounds; ++round) {
            const auto [milliseconds, added] = holdAndRelease(pictureCount, load);
            times.push_back(1000.0 * milliseconds / kHeldHandles);
            bytes.push_back(added / kHeldHandles);
        }
        std::sort(times.begin(), times.end());
        std::sort(bytes.begin(), bytes.end());
        std::printf("  %-30s %6.2f / %6.2f / %6.2f us a load  %6.0f / %6.0f / %6.0f bytes a handle\n", what,
                    times.front(), times[times.size() / 2], times.back(), bytes.front(), bytes[bytes.size() / 2],
                    bytes.back());
    };
    heldFigures("from the files", [&](int at) { return dxlib_image_load(pictures[at].c_str(), 255, 255, 255); });
    heldFigures("from their bytes in memory", [&](int at) {
        const std::string& bytes = pictureBytes[at];
        return dxlib_image_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), 255, 255, 255);
    });
    for (const int handle : firstHandles) dxlib_image_free(handle);

    dxlib_window_exit();
    return 0;
}
