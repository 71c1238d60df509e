// Keeps the audio libraries' own messages (ALSA's complaints about missing cards) off standard
// error: they are collected on whichever thread says them and written to the engine log by
// flushAudioLibraryLog() on the main thread.
#pragma once

namespace wp {

// Installs the collector; call before SDL opens audio. Without ALSA on the machine it does nothing.
void captureAudioLibraryLog();
// Writes the lines collected since the last call to the log ("sound: ALSA: ...").
void flushAudioLibraryLog();

} // namespace wp
