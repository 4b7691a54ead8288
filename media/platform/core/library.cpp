/*
 * Builds the process's one library at first use and orders its teardown: the session goes before
 * the services, because it holds references into them.
 */
#include "platform/core/library.h"

#include "platform/signals/stop_signals.h"

namespace tovra::platform::core {

namespace {

// Kept outside Library and trivially destroyed, so it can still be read after the static instance
// has died.
bool libraryGone = false;

}  // namespace

Session::Session(Services& services, std::unique_ptr<video::Presenter> window, audio::DeviceOpener openAudio)
    : services(services),
      window(std::move(window)),
      sounds(services.handles, services.files, std::move(openAudio)),
      fonts(services.handles) {}

script::Context Session::scriptContext() { return {&services.input, window.get(), &drawing, &recorder}; }

Library::~Library() {
    endSession();
    services_.reset();
    libraryGone = true;
}

Services& Library::services() {
    if (!services_) services_.emplace();
    return *services_;
}

void Library::endSession() {
    signals::releaseStopSignals();
    // Tests the optional directly: services() would start services that were never used, only to
    // stop them.
    if (services_) services_->input.stop();
    session_.reset();
    // Only now: the display's connection is written to until it closes.
    signals::restoreStopSignals();
}

Library& library() {
    if (libraryGone) throw LibraryGone();
    static Library instance;
    return instance;
}

}  // namespace tovra::platform::core
