// puppyday-web: the game in a browser page. The page (index.html, pre.js) has synced the saved
// settings in from IndexedDB before main() runs; main starts the host, which hands the frame
// loop to the browser and returns. The functions below are what the page calls into.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/web/WebHost.h"

namespace {

pd::WebHost& host() {
    // Lives as long as the page: the browser keeps calling into it after main() returns.
    static pd::WebHost instance;
    return instance;
}

}  // namespace

extern "C" {

/// The running game as JSON (window.puppyday.state()). Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* puppyday_state() {
    static std::string text;
    text = host().describeState();
    return text.c_str();
}

/// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void puppyday_back() { host().back(); }

/// With ?record: ends the recording and offers it as a download; 1 when it did.
EMSCRIPTEN_KEEPALIVE int puppyday_download_recording() { return host().downloadRecording() ? 1 : 0; }

/// The page lies over the whole game (1) or no longer (0).
EMSCRIPTEN_KEEPALIVE void puppyday_cover(int covered) { host().cover(covered != 0); }

/// 1 once the game has ended (it asked to, or the page lost its drawing context).
EMSCRIPTEN_KEEPALIVE int puppyday_ended() { return host().hasEnded() ? 1 : 0; }

}  // extern "C"

int main() {
    host().start();
    return 0;
}
