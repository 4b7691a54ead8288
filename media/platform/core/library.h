// The one owner of everything the library keeps alive. Each family's state
// is a member here, made in the order of the members and destroyed in
// reverse, so that the whole inventory of what is alive is in this file and
// nothing depends on the order in which statics die.
//
// Two parts with lifetimes of their own:
// - Services work without the window: files and archives, the network, the
//   handle table behind both, the picture store's settings, the random
//   generator and the input devices (which the keyboard and joypad exports
//   bring up before init). They start at the first export that needs them
//   and stop at the end of the process; dxlib_window_exit closes what they
//   hold open but keeps their settings.
// - The session is what dxlib_window_init brings up and dxlib_window_exit
//   takes down: the back buffer and the draw calls of its frame, the window,
//   the sound device, fonts, the script and the recording.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/audio/sound_system.h"
#include "platform/common/settings.h"
#include "platform/compositor/draw_list.h"
#include "platform/files/file_layer.h"
#include "platform/fonts/font.h"
#include "platform/handles/handle_table.h"
#include "platform/images/picture_store.h"
#include "platform/input/devices.h"
#ifdef __EMSCRIPTEN__
#include "platform/net/browser/network.h"
#else
#include "platform/net/network.h"
#endif
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/time/random.h"
#include "platform/video/presenter.h"

namespace tovra::platform::core {

struct Services {
    // First: everything below keeps its objects in it.
    handles::HandleTable handles;
    files::FileLayer files{handles};
    net::Network network{handles};
    images::PictureStore pictures{handles, files};
    input::Devices input;
    time::MersenneTwister random;
};

struct Session {
    Session(Services& services, std::unique_ptr<video::Presenter> window, audio::DeviceOpener openAudio);

    // What the script's commands drive.
    script::Context scriptContext();

    Services& services;
    // The back buffer and the drawing state: every draw goes through it.
    compositor::DrawList drawing;
    std::unique_ptr<video::Presenter> window;
    audio::SoundSystem sounds;
    fonts::FontLoader fonts;
    script::Player player;
    script::Recorder recorder;

    bool closed = false;  // a quit or close arrived; every later update reports it
    bool updating = false;
    long updates = 0;
    long renders = 0;
};

// What an export meets once the process has destroyed the library (a
// static destructor of the program's that runs later): the export fails.
class LibraryGone : public std::logic_error {
public:
    LibraryGone() : std::logic_error("the library has ended with the process") {}
};

class Library {
public:
    Library() = default;
    // At the end of the process, for a program that never called
    // dxlib_window_exit: the session goes first, then the services.
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Started at the first call.
    Services& services();
    // Null before the first call.
    Services* startedServices() { return services_ ? &*services_ : nullptr; }

    // The running session, or null outside init and exit.
    Session* session() { return session_.get(); }
    void beginSession(std::unique_ptr<Session> session) { session_ = std::move(session); }
    // Takes the session down: the input devices first (SDL closes the pads
    // under them with video), then the session's members in reverse.
    void endSession();

    // What the next init creates the window from; kept until then, the way
    // the window family's init applies its arguments one by one.
    common::WindowSettings settings;
    // The function that rebuilds pictures after the display device was
    // lost, in place of the default rebuild (null: the default rebuild).
    void (*deviceLostCallback)() = nullptr;

private:
    std::optional<Services> services_;
    std::unique_ptr<Session> session_;
};

// The process's library. Throws LibraryGone once it has been destroyed.
Library& library();

}  // namespace tovra::platform::core
