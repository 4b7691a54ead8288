// The card database loader on an arbitrary xml/data.xml, in a folder whose
// image/ is the game's own, and every card picture it loaded given back.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_library.h"
#include "game/Card.h"
#include "game/CardDatabase.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;
void removeFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "tovra_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    folder = pattern;
    std::atexit(removeFolder);
    fs::create_directory(folder / "xml");
    fs::create_directory_symlink(fs::path(TOVRA_ASSETS_DIR) / "image", folder / "image");
    fs::current_path(folder);
    tovra::fuzz::startLibraryHeadless();
    // Handles kept on every card picture, with the key the card loaders use:
    // the loads of each run then share their pixels instead of decoding.
    for (const auto& picture : fs::directory_iterator("image/cards")) {
        dxlib_image_load(("image/cards/" + picture.path().filename().string()).c_str(), 255, 255, 255);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream("xml/data.xml", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    loadCardDatabase();
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        while (cardImages[i].release()) {
        }
    }
    cardTable.clear();
    cardImages.clear();
    cardCount = 0;
    return 0;
}
