// The functions of the page's side of the web host (web_library.js), as the C++ side calls
// them. Strings are NUL-terminated UTF-8; byte ranges are copied before the call returns.
// Browser main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// --- Web Audio ---------------------------------------------------------------------------
/// 1 when the browser has Web Audio.
int pd_audio_available();
/// 1 when the sound `name` was handed over already (decoded, decoding or failed).
int pd_audio_known(const char* name);
/// Hands over a whole MP3 file to decode under `name`.
void pd_audio_load(const char* name, const uint8_t* data, size_t length);
/// Starts voice `id` of the sound `name`; it waits while the sound is being decoded.
void pd_audio_start(uint32_t id, const char* name, int loop, float volume);
void pd_audio_stop(uint32_t id);
void pd_audio_pause(uint32_t id);
void pd_audio_resume(uint32_t id);
/// 0 playing, paused or waiting; 1 finished (or unknown); 2 the sound cannot be decoded.
int pd_audio_state(uint32_t id);
/// Why `name` could not be decoded, as a new string for free(); may be null.
char* pd_audio_failure(const char* name);
/// `name` is a sound whose file is still on its way: voices started on it wait until it has
/// come and is decoded.
void pd_audio_expect(const char* name);
/// Voices whose sound is going out now (not paused, waiting or finished).
int pd_audio_sounding();
/// "running", "suspended" (waiting for the first touch), "closed" or "none"; free() it.
char* pd_audio_context_state();

// --- Files -------------------------------------------------------------------------------
/// 1 while the asset `name` is in a package still on its way.
int pd_web_asset_arriving(const char* name);
/// Saves the writable directory's file `name`, as it is now, to IndexedDB (asynchronous).
void pd_web_persist_put(const char* name);
/// Saves the writable directory's `to` and forgets `from` in IndexedDB, as a rename did.
void pd_web_persist_rename(const char* from, const char* to);
/// 1 when every save asked for has landed.
int pd_web_persist_idle();
/// 1 when the browser keeps what is saved (0: no IndexedDB, the last save failed, or another tab
/// plays).
int pd_web_persist_saving();
/// Offers `length` bytes as a download named `name`.
void pd_web_download(const char* name, const uint8_t* data, size_t length);

// --- Page --------------------------------------------------------------------------------
/// Hides the canvas and shows `text` in its place.
void pd_web_show_message(const char* text);
/// Notes the time of the first drawn frame and tells the page (once).
void pd_web_first_frame();
/// The page address's option `name` (?autoplay, ?seed=7): -1 when absent, else its whole number
/// (0 for a bare switch or a value that is no number).
double pd_web_page_option(const char* name);
/// The least log level the console shows: 0 debug, 1 info, 2 warning (the default), 3 error.
int pd_web_log_level();

}  // extern "C"
