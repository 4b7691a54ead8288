/*
 * tovra_media: the game's media library.
 *
 * A flat C interface over our own platform layer (SDL2 and Xlib, pixman,
 * FreeType, fontconfig, libpng, libjpeg, OpenAL Soft, libsndfile, libzip).
 * Every object the library makes (picture, font, sound, file, socket) is an
 * int handle: never negative and never 0, and -1 reports failure
 * (dxlib_file_open alone reports a file it cannot open with 0). One release
 * operation frees a handle of any kind, so dxlib_image_free,
 * dxlib_font_free, dxlib_sound_free, dxlib_file_close and dxlib_udp_close
 * are interchangeable.
 *
 * Texts cross as zero-terminated code page 932 (Shift-JIS) strings that the
 * library reads during the call. Colours for text are the screen's pixel
 * values as dxlib_color returns them: the back buffer is RGB565.
 *
 * Code page 932 from a UTF-8 source: GCC turns every string literal into
 * code page 932 with -finput-charset=UTF-8 -fexec-charset=CP932 (through
 * iconv; clang knows no other execution character set than UTF-8), so that
 * "ゲーム" in the source reaches the library as it must. Without the flags,
 * write the bytes as escapes: "\x83\x51\x81\x5B\x83\x80" is ゲーム, as
 * the example window.c does. Texts the library gives back
 * (tovra_media_last_error) are UTF-8, as its log is.
 *
 * The library comes up inside dxlib_window_init and goes down in
 * dxlib_window_exit; before init the time exports report -1 and drawing
 * fails with -1. All functions are for the thread that called
 * dxlib_window_init, but for tovra_media_version, which any thread may
 * call, and tovra_media_last_error, which answers for the thread that asks.
 *
 * Display: dxlib_window_init opens its window on the video driver that
 * SDL_VIDEODRIVER names, or else on the first of SDL's display drivers
 * whose display opens (X11 on DISPLAY; Wayland on WAYLAND_DISPLAY, or
 * wayland-0 in XDG_RUNTIME_DIR; KMS/DRM), never on SDL's off-screen or
 * dummy drivers unless SDL_VIDEODRIVER names them. Without a display it
 * reports -1 at once, and one line on stderr (and in the log) names each
 * display tried and why it did not open. Every failed init says why in
 * such a line, "tovra_media: start failed: REASON", whether or not a log
 * was asked for.
 *
 * Full screen: Alt+Return (either Alt key) and F11 switch the window between
 * windowed and full screen at the desktop's resolution, the screen scaled
 * with its aspect ratio kept and black bands beside it, as in a resized
 * window (the pointer reads in screen pixels as always); pressed again,
 * back to the window at the size and place it had. A window that init
 * opened full screen (windowed 0) switches the same way. These presses are
 * the window's: neither Return nor F11 reads down for them, from the press
 * to its release, the latch below included (Alt reads as always; a Return
 * held since before Alt went down stays the program's). A recording writes
 * them as the keys they were, so that a replay switches too; headless they
 * switch nothing. TOVRA_MEDIA_FULLSCREEN_KEYS=0 leaves them to the program.
 *
 * Ending: dxlib_window_update reports -1 from the moment the window was
 * closed (by the user or the window manager), destroyed by another
 * program or its display lost, and from the moment SIGTERM, SIGINT or
 * SIGHUP came (caught from init to exit; one that the program was started
 * ignoring stays ignored); the caller then stops in order and calls
 * dxlib_window_exit. From the moment dxlib_window_exit begins they do what
 * they did before init again (by default, end the process at once), so
 * that an exit that cannot finish can still be stopped. When the display is gone for good (the program's
 * connection killed, the X server gone) the library writes one line on
 * stderr, "tovra_media: the display NAME was lost", and the program ends
 * with status 69 (EX_UNAVAILABLE of sysexits.h): in dxlib_window_exit,
 * once everything else is down, when the loss was noticed while events
 * were processed; at once otherwise, without exit handlers or static
 * destructors (in the middle of showing a frame above all, as the GL
 * driver beneath cannot be returned into then). From init to exit SIGPIPE
 * and SIGXFSZ, unless the program set what they do, are ignored, so that a
 * display that closed the connection is reported lost rather than killing
 * the program, and a write past the file-size limit (ulimit -f) fails as on
 * a full disk.
 *
 * Input: the readings are of the state, down or up, with one latch: a key,
 * mouse button, joypad button or direction that went down and up again
 * before an update's readings (within that update's events, or between
 * two updates) reads down through them, and up from the next update on.
 *
 * Frames: the draws between two dxlib_window_render calls are kept and
 * composed into the back buffer when the frame ends, or as soon as its
 * pixels are read (dxlib_window_write_screen_image_bmp, a capture). A frame
 * that repeats the one before exactly (the same draws with the same
 * arguments, pictures and fonts, drawing area and blend mode) and covers
 * the whole screen (a fill, or an opaque picture over all of it at full
 * opacity with the whole screen as drawing area) is neither composed again
 * nor presented, only paced; a frame that draws over the last without
 * covering it is composed every time. While the window is hidden,
 * minimised or covered whole by others nothing is presented, and frames
 * that cover the screen are composed only when their pixels are read. Once
 * the window is seen again (shown, mapped, uncovered, restored), the next
 * update presents the last frame rendered, whole, without waiting for the
 * next dxlib_window_render; only when the draws of the next frame have
 * already gone into the back buffer (its pixels read, an overlong frame,
 * TOVRA_MEDIA_FRAME_SKIP=0) does that render present its frame whole. The
 * back buffer's pixels, as every read sees them, are the same either way.
 *
 * Screen handles: TOVRA_MEDIA_SCREEN_FRONT and TOVRA_MEDIA_SCREEN_BACK name
 * the screen itself; dxlib_image_get_size on either gives the screen size.
 * They are no pictures: drawing them or releasing them reports -1.
 *
 * Pictures: PNG (every colour type and bit depth, interlaced or not) and
 * JPEG, told apart by their contents. Each load sets the colour key (each
 * component masked to 8 bits), which stays in force for later loads; the
 * picture keeps the key of its own load. A picture with transparency of its
 * own (an alpha channel or a tRNS chunk) draws with it and ignores the key;
 * in any other, pixels of exactly the key colour are not drawn. Drawing is
 * nearest-neighbour; parts of a source rectangle outside the picture draw
 * nothing. Paths are code page 932 like every text. A picture is at most
 * 16384 pixels on a side and 67,108,864 pixels in all (8192 by 8192): a
 * larger one gives -1, told from its header before anything is decoded, as
 * does a damaged file or one that ends early. A picture is decoded row by
 * row into what it keeps: 2 bytes a pixel, and 1 more where it is not
 * opaque throughout. JPEGs in CMYK or YCCK (Adobe's inverted inks
 * included) are turned into RGB as common viewers do, without a colour
 * profile. A picture file on disk that a live handle was loaded from, with
 * the same colour key, and that is unchanged since (the same device, inode,
 * size and times, those at least two seconds old when it was read), gives
 * its pixels to a later load without being read again; any other load
 * reads its file (or memory) and decodes it, sharing the pixels of any
 * handle decoded from the same bytes.
 *
 * Fonts: faces are matched through fontconfig; the Windows Japanese faces
 * ("MS Pゴシック", "MS ゴシック", "MS PGothic", ...) stand for the IPA Gothic
 * faces, and a name without a Japanese font behind it gets one all the same.
 * Thickness -1 is the face's own weight; 0 to 9 thin it (below 4) or
 * embolden it (above 4). Plain types are monochrome; both smoothing grades
 * render with FreeType's 256-level coverage. Outlined types add a one-pixel
 * outline, drawn only by dxlib_font_draw_edge. The text's top-left is at
 * (x, y): a line of a 16-pixel font takes the 16 rows from y. Bytes that
 * are no code page 932 character draw a replacement glyph.
 *
 * Sounds: whatever libsndfile decodes: WAVE (PCM of 8 to 32 bits, float,
 * IMA and MS ADPCM, u-law, A-law), Ogg Vorbis and Opus, FLAC, MP3, AIFF,
 * mono or stereo; a file that is damaged, cut short, or claims more samples
 * than it holds fails to load. A WAVE (RIFF or RIFX), RF64, Wave64, AIFF,
 * 8SVX, AU, Creative Voice, AVR, NIST SPHERE, MPC 2000 or Psion A-law file
 * whose header states more bytes than the file holds is "damaged (cut
 * short)"; a last chunk without its pad byte, as old tools wrote them, is
 * whole. An Ogg file that stops before its end-of-stream page is cut short.
 * GSM 6.10, IMA and MS ADPCM sounds last as long as their fact chunk
 * states, where they have one, not to the end of their last block. An MP3
 * file's length is what decodes (libsndfile only estimates it beforehand).
 * A sound is decoded whole, to 16 bits a sample of each of its channels,
 * and at most 256 MB decoded (25 minutes 21 seconds of 44.1 kHz stereo,
 * twice that in mono): a longer one gives -1, told from its header before
 * anything is decoded where the header says its length. Loads of the same
 * bytes (from files or from memory alike) share one copy of the samples;
 * each keeps its own voices and settings, and releasing one leaves the
 * others playing. A file sound has three voices, a memory sound one: each
 * play starts the next voice in turn, and a voice still sounding is not
 * restarted. A voice holds OpenAL sources only from its play until it stops
 * (one that ran to its end gives them back as soon as another play needs
 * them), so the number of loaded sounds is bounded by memory (and the
 * handles) alone, and at most 512 voices sound at once: a play that finds
 * all 512 sounding cuts the one-shot voice (type 0 or 1) started longest
 * ago, whose play is then over as if it had ended (never a repeating one),
 * and gives -1 when all 512 repeat, with the log line "sound HANDLE not
 * played: all 512 voices sound, and repeat". Volume is 0 to 255 (5000
 * log10(volume / 255) hundredths of a decibel; 0 or less silent, above 255
 * full). Pan is -10000 to 10000 hundredths of a decibel (beyond is
 * clamped): pan p lowers the far channel by |p| / 100 dB and leaves the
 * near one full, so 10000 silences the left channel; mono and stereo sounds
 * alike. Frequency is in Hz and plays the sound faster or slower (0 or -1:
 * its own rate); the most that works is 255 times the output device's rate
 * (12,240,000 Hz at 48 kHz), higher plays as that. Loop points, positions
 * and lengths are milliseconds, converted at the sound's own rate. A loop
 * start without an end repeats to the sound's end, an end without a start
 * from its beginning; a start at or after the end is kept but the whole
 * sound repeats until the pair makes sense; loop points set while the sound
 * is playing take effect at a play when none of its voices sounds. The
 * position is where the next play starts: while a voice sounds, the
 * position of the voice started last among those sounding; after
 * dxlib_sound_stop, where it stopped (a play resumes there); after every
 * voice has run to its end, 0. A sound at another rate than the output is
 * resampled with the best band-limited sinc resampler that OpenAL Soft
 * offers (AL_SOFT_source_resampler; with OpenAL Soft 1.19, "23rd order
 * Sinc"), chosen at start and named in the log's sound line: a 44.1 kHz
 * sound keeps its level within 0.5 dB up to 15 kHz, a 22.05 kHz one within
 * 1.5 dB up to 7.7 kHz. Without an audio device the sounds play on OpenAL
 * Soft's loopback device on the real clock, silently, so that a program
 * runs as it would with sound; the sound exports fail with -1 only when
 * OpenAL itself cannot start. The device opens at the first load of a sound
 * (at init when TOVRA_MEDIA_AUDIO_CAPTURE asks for a capture), so that a
 * program that plays nothing runs no mixer.
 *
 * Files and archives: every file the library reads (pictures too) is found
 * through one file layer. Paths may be written the Windows way: code page
 * 932, converted to UTF-8 before backslashes become slashes (0x5C is also
 * the second byte of characters such as 表 and ソ); a path that does not
 * exist as written is looked for one name at a time regardless of ASCII
 * case, an exact name first (each folder's names are listed once and kept
 * until the folder's modification time changes; a folder changed within
 * the last two seconds is listed at every look). Only regular files open: a folder, a pipe or a
 * device is a file that cannot be opened. While archives are looked at (the
 * default), a zip archive named like a folder with the archive extension
 * ("zip" by default) stands in for it: "image/cards/knight.png" that is not
 * on disk is looked for as "knight.png" in "image/cards.zip", then as
 * "cards/knight.png" in "image.zip", from the innermost folder outward; a
 * file on disk comes first, and entries named with ".." or a leading "/" are
 * never matched. Entry names flagged as UTF-8 are UTF-8; any other name is
 * read as code page 932 (as Japanese Windows archivers write it; a 0x5C
 * trail byte is no separator), and only when no entry matches that way as
 * code page 437 (or as UTF-8 when its bytes are). Compression methods read:
 * Store, Deflate, BZip2 and LZMA; any other (Deflate64, PPMd, XZ,
 * Zstandard, ...) is an entry that cannot be opened, the log naming the
 * method, while dxlib_file_size still gives its size. Enciphered entries
 * open with the key given to dxlib_file_set_password: WinZip AES with
 * 128, 192 or 256-bit keys (AE-1 and AE-2, as 7-Zip and WinZip write
 * them), checked by the password verifier and the authentication code over
 * the whole entry, and the traditional zip cipher, checked against the
 * whole entry's CRC; a wrong or missing key is a file that cannot be
 * opened, of no size. Other ciphers (PKWARE's strong encryption) are not
 * read. The library has no key of its own, writes the key nowhere (the
 * log included) and wipes its one copy when it is replaced and at exit.
 * Archive entries are read as they are asked for, and deliver exactly the
 * size their directory states (what dxlib_file_size reports). The read that
 * would deliver an entry's last byte first checks the entry whole: its CRC
 * (or its AES authentication code), and that it ends there. An entry that
 * fails its check, holds more or less than it states, or whose data does not
 * decompress (a deflate error, a bad LZMA header) is damaged: that read
 * gives -1 whatever size it asked for, as does every read after, and the
 * log's one line for the handle names the entry, the archive and what
 * failed; a picture or a sound loaded from it is refused for that reason.
 * Archives stay open until
 * a setting changes or dxlib_window_exit; one replaced on disk is opened
 * afresh. Pictures (and any file read whole) larger than 256 MB are
 * refused before they are read.
 *
 * Driver variables (read by dxlib_window_init, in the manner of SDL's own
 * hint variables):
 *   TOVRA_MEDIA_HEADLESS=1   no window and no audio device; drawing works
 *                            as always, frames are neither presented nor
 *                            paced (and composed as far as their pixels
 *                            are read: see Frames). Sound plays on the loopback device at
 *                            48,000 frames a second, 16-bit stereo, at a
 *                            pace counted in frames: each
 *                            dxlib_window_update renders 800 frames (1/60
 *                            s), each millisecond of a play of type 0
 *                            renders 48. It is mixed without dither:
 *                            silence renders as zeros, and the same sounds
 *                            played the same way render the same samples.
 *                            PulseAudio's client is not started for it
 *                            (unless ALSOFT_DRIVERS names it), so that a
 *                            headless start needs no 64 MiB shared memory
 *                            file and works under a small RLIMIT_FSIZE; a
 *                            window opened later in the same process
 *                            reaches the sound card through OpenAL Soft's
 *                            other backends (ALSA).
 *   TOVRA_MEDIA_HEADLESS=shown  the same, but every frame is presented as
 *                            to a window that is seen, into an image in
 *                            memory (composed at its end, its changed rows
 *                            taken), still unpaced: for tests that follow
 *                            a window's path without a display.
 *   TOVRA_MEDIA_AUDIO_CAPTURE=FILE  everything the loopback device renders
 *                            (always headless; without an audio device
 *                            otherwise) is written to FILE as a 16-bit
 *                            stereo WAVE file, complete once
 *                            dxlib_window_exit returns. A file that cannot
 *                            be written, from the start or midway (a full
 *                            disk), is reported on stderr in one line,
 *                            stops being written and is removed.
 *   TOVRA_MEDIA_SEED=N       init seeds the random generator with N (a
 *                            32-bit number, signed or not; anything else
 *                            makes init fail) instead of the tick.
 *   TOVRA_MEDIA_RENDERER=software|gpu
 *                            how a window shows its frames. software: the
 *                            window's own surface (shared memory on X11),
 *                            pixman converting and scaling the rows that
 *                            changed; gpu: a texture through SDL's renderer
 *                            (SDL_RENDER_DRIVER picks which). Unset, gpu
 *                            where the machine has a GPU and the renderer
 *                            draws on it, software where there is none or
 *                            the renderer is a software rasteriser
 *                            (llvmpipe, softpipe, swrast); the log names
 *                            the path and why (TOVRA_MEDIA_LOG=stderr shows
 *                            it). Anything else makes init fail. Either way a frame in which nothing
 *                            changed is not presented, only paced.
 *   TOVRA_MEDIA_FRAME_SKIP=0 every draw is composed into the back buffer
 *                            as it is made, repeated frames and frames no
 *                            one sees too, as though no frame ever
 *                            repeated another (1, the default, keeps them
 *                            as Frames says; the pixels are the same).
 *                            Anything but 0 or 1 makes init fail.
 *   TOVRA_MEDIA_SCRIPT=FILE  input script, one command a line; frame N is
 *                            the N-th call of dxlib_window_update since
 *                            init, counted from 1, and its commands run
 *                            inside that call before its events are
 *                            processed, in the order of the file. Blank
 *                            lines are skipped; a word that starts with #
 *                            comments out the rest of its line.
 *                              N key NAME down|up    NAME as in dxlib_key_NAME, or 0x1C
 *                              N quit                that update returns -1
 *                              N capture PATH        24-bit BMP of the frame that the
 *                                                    N-th dxlib_window_render presents
 *                              N device-lost         display device lost and restored
 *                              N mouse X Y           pointer at window pixel X, Y
 *                              N mouse-button left|right|middle down|up
 *                              N wheel NOTCHES       may be fractional: 0.5 is 60 units
 *                              N window-size W H     the window resized to W by H
 *                              N focus-lost          the window loses the keyboard focus
 *                              N joypad-connect [controller]  a new pad, numbered after the others;
 *                                                    a joystick with a hat, or a game controller
 *                              N joypad-disconnect PAD
 *                              N joypad-button PAD BUTTON down|up   BUTTON 1 to 20
 *                              N joypad-direction PAD none|up|down|left|right[,..]
 *                            A line "seed N" before the first frame
 *                            command seeds the generator at init as
 *                            TOVRA_MEDIA_SEED does (which, when set, still
 *                            wins). A script that cannot be read or parsed
 *                            makes dxlib_window_init fail with a message on
 *                            stderr that names the file, the line and the
 *                            fault; but a last line without a line end that
 *                            does not parse is taken as cut short (a
 *                            recording on a full disk): a warning on stderr
 *                            names it, and everything before it replays.
 *   TOVRA_MEDIA_RECORD=FILE  writes the session's input, headless or in a
 *                            window, as a script that replays it frame for
 *                            frame: "seed N" with the seed init used, then
 *                            for each update the keys, mouse, wheel, pads,
 *                            window size, focus loss and quit it brought,
 *                            only what changed (the pointer where it came
 *                            to rest in the frame). Each line is written
 *                            whole at once, so a crash leaves a script that
 *                            replays up to its last frame; the file holds
 *                            nothing but that input. A file that cannot be
 *                            written (a full disk) is cut back to its last
 *                            whole line and stops the recording with a
 *                            line in the log; the program runs on.
 *   TOVRA_MEDIA_FULLSCREEN_KEYS=0  Alt+Return and F11 are the program's
 *                            keys and switch nothing (see Full screen);
 *                            1 or unset: they switch. Anything else makes
 *                            init fail.
 *   TOVRA_MEDIA_LOG=FILE     the log goes to FILE, or with "stderr" to the
 *                            standard error stream (each line starting
 *                            "tovra_media"), whatever the log argument of
 *                            dxlib_window_init says.
 *
 * Log: with its log argument set, dxlib_window_init starts "Log.txt" in the
 * working directory; with it cleared no file is written (unless
 * TOVRA_MEDIA_LOG asks for one). Every failed load of a picture, a font or
 * a sound, every failed dxlib_file_open and dxlib_file_size, and the first
 * failed dxlib_file_read of a handle, writes one line naming the path (or
 * the face) and why: not found; not readable or
 * not a regular file; in an archive, the entry and the archive with the
 * key missing or wrong, the compression method or cipher not supported, or
 * the entry or archive damaged; larger than 256 MB; not a picture or not a
 * sound; damaged (and how, where the decoder tells); larger than 16384
 * pixels on a side or 67,108,864 pixels in all (a picture); larger than 256
 * MB decoded (a sound); too large. Never the key.
 *
 * The libraries' messages: what the libraries beneath would write on stderr
 * goes to the log instead (nowhere without one): SDL's messages, and
 * whatever the sound libraries (ALSA, OpenAL Soft) write while init
 * chooses the sound device, such as why a machine without a sound card
 * has none, and what the sound decoders (libsndfile, mpg123, libvorbis)
 * write during a load, such as a damaged MP3's frame errors.
 *
 * Network: TCP connections, as clients and as one server, and UDP sockets
 * over IPv4. The network starts on first use, before dxlib_window_init
 * too, and dxlib_window_exit stops it, closing every connection and socket.
 * In a web browser, which gives a page no sockets, there is no network:
 * every network export returns its failure value at once and writes the
 * log line "network: not available in a web browser".
 * Nothing waits: every network export (dxlib_tcp_write only for 64 KiB
 * or more, after its send; dxlib_tcp_read only as below;
 * dxlib_tcp_get_ip_friends never), every dxlib_window_update and each
 * millisecond of a dxlib_sound_play of type 0 poll all sockets once without
 * waiting, which accepts connections, completes connects, receives into
 * each connection's buffer and notes closes and failures; a program that
 * calls none of them receives nothing. dxlib_tcp_read polls before it
 * takes only when fewer bytes wait than it asks for (and not within 50
 * microseconds of the last poll), and after it takes 64 KiB or more, so
 * that a frame reading every connection costs one poll, not one a read. A write of less than 64 KiB only queues
 * the bytes, and the network's own thread hands them to the system, also
 * while the program calls nothing (and dxlib_window_update sends what it
 * has not started on yet, so that what one frame wrote has gone by the
 * next). A write of 64 KiB or more offers its bytes to the system in the
 * call, behind what is queued; what the system does not take then, and
 * any smaller writes after it, are sent by the polls as room comes, as a
 * bulk transfer runs fastest on the program's own thread. A send that
 * fails makes the connection lost at the next poll. Each
 * connection holds at most 16 MiB (16,777,216 bytes)
 * waiting to be read, beyond which its socket is left unread so that TCP
 * holds the peer back (nothing is dropped), and at most 64 MiB queued for
 * sending, and all connections together at most 256 MiB (268,435,456
 * bytes) queued, beyond which a write is refused as at a connection's own
 * bound; at most 1,024 connections are open at once, beyond which new
 * ones are closed at once and the log says so (the first with a line of
 * its own, those after it counted in a line every 10 s at the most); a
 * frame accepts at most 64 new connections, the others waiting in the
 * system's queue. Reports come once each:
 * dxlib_tcp_server_listen_accept names every accepted connection,
 * dxlib_tcp_lost every connection that was closed by its peer, reset or
 * failed to connect (never the listening socket); a connection lost before
 * its accept was reported comes by accept first, then by lost. Bytes
 * received before a loss stay readable until dxlib_tcp_kill. Addresses
 * cross as four bytes, first number of the dotted form first; ports as
 * plain numbers 0 to 65535. Writing to a connection that has gone fails
 * and never raises SIGPIPE. dxlib_window_exit (and the end of a program
 * through it) goes on handing what is queued to the system for up to a
 * second; a connection whose bytes did not all go is then reset, so that
 * its peer sees a reset rather than a clean end after fewer bytes, and one
 * line of the log counts the bytes and connections not sent.
 *
 * Program icons: the icon id of dxlib_window_init names an icon that the
 * program carries inside itself, as the table tovra_program_resources
 * (declared at the end of this header) in the program's dynamic symbol
 * table. A CMake program makes it with the package's helper,
 *   tovra_program_icons(TARGET ID PNG-FILE [ID PNG-FILE]...)
 * which compiles the PNG files in and exports the table; any other build
 * defines the table in a C source and links with
 * -Wl,--dynamic-list=FILE, FILE holding "{ tovra_program_resources; };".
 * A program without the table, or without an icon of that id, gets the
 * desktop's default icon.
 *
 * Compile-time constants: every data export dxlib_NAME has the same value
 * as the constant TOVRA_MEDIA_NAME (NAME in capitals: TOVRA_MEDIA_KEY_ESC is
 * dxlib_key_esc), for switch labels and static initialisers.
 *
 * The header is plain C and compiles as C89 and C++98 alike.
 */
#ifndef TOVRA_MEDIA_H
#define TOVRA_MEDIA_H

#define TOVRA_MEDIA_VERSION_MAJOR 1
#define TOVRA_MEDIA_VERSION_MINOR 1
#define TOVRA_MEDIA_VERSION_PATCH 0
/* A version as one number that compares as versions do, the version of this
 * header as that number, and whether this header is at least a version;
 * tovra_media_version() gives the library's own at run time, which may be a
 * later one of the same major version. */
#define TOVRA_MEDIA_VERSION_NUMBER(major, minor, patch) ((major)*1000000 + (minor)*1000 + (patch))
#define TOVRA_MEDIA_VERSION \
    TOVRA_MEDIA_VERSION_NUMBER(TOVRA_MEDIA_VERSION_MAJOR, TOVRA_MEDIA_VERSION_MINOR, TOVRA_MEDIA_VERSION_PATCH)
#define TOVRA_MEDIA_VERSION_ATLEAST(major, minor, patch) \
    (TOVRA_MEDIA_VERSION >= TOVRA_MEDIA_VERSION_NUMBER(major, minor, patch))

/* The listing below is laid out by hand, one aligned line per export. */
/* clang-format off */

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(TOVRA_MEDIA_BUILD)
#    define TOVRA_MEDIA_API __declspec(dllexport)
#  else
#    define TOVRA_MEDIA_API __declspec(dllimport)
#  endif
#else
#  define TOVRA_MEDIA_API __attribute__((visibility("default")))
#endif

#define TOVRA_MEDIA_SCREEN_FRONT 0x7FFFFFFE
#define TOVRA_MEDIA_SCREEN_BACK 0x7FFFFFFD

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Window and screen -------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_window_init(int width, int height, const char* title, int iconId, int windowed,
                                      int resizable, int visible, int log);  /* Bring the platform up; 0, or -1 on any failure (no display, width or height 0 or less among them) */
TOVRA_MEDIA_API int dxlib_window_update(void);      /* Process pending events; 0 while alive, -1 from the moment the window was closed, destroyed or its display lost, or a stop signal came (and before init) */
TOVRA_MEDIA_API int dxlib_window_render(void);      /* Present what changed in the back buffer and pace the loop at 60 frames per second; 0 or -1 */
TOVRA_MEDIA_API int dxlib_window_exit(void);        /* Shut down: window, devices, every handle; 0 (also when never initialised); after a lost display the program ends here with 69 */
TOVRA_MEDIA_API int dxlib_window_visible(int visible);  /* Show (non-zero) or hide (0) the window, or remember it for init; always 0 */
TOVRA_MEDIA_API int dxlib_window_view(int x1, int y1, int x2, int y2);  /* Restrict later drawing to this rectangle (ordered, clamped); -1 before init */
TOVRA_MEDIA_API int dxlib_window_background_color(int red, int green, int blue);  /* Colour used by dxlib_window_background_fill; always 0 */
TOVRA_MEDIA_API int dxlib_window_background_fill(void);  /* Clear the whole back buffer to the background colour; -1 before init */
TOVRA_MEDIA_API int dxlib_window_write_screen_image_bmp(int x1, int y1, int x2, int y2,
                                                        const char* path);  /* 24-bit BMP of that rectangle; -1 unless 0<=x1<x2<=width, 0<=y1<y2<=height, or on a write error */
TOVRA_MEDIA_API int dxlib_callback_device_lost(void (*callback)(void));  /* Called instead of the default rebuild (every file picture reloaded) when a lost display device is restored; null: the default rebuild; always 0 */
TOVRA_MEDIA_API int dxlib_restore_image_from_file_all(void);  /* Reload every file image into its existing handle now (a file unchanged since its pixels were decoded gives them again unread: see Pictures); always 0 */
TOVRA_MEDIA_API int dxlib_restore_image_from_memory(int handle, const void* data, int size, int red, int green,
                                                    int blue);  /* Set the colour key, decode the in-memory file into an existing picture handle; 0 or -1 */

/* ---- Blend and colour --------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_blend_mode_normal(void);      /* Later drawing is opaque; always 0 */
TOVRA_MEDIA_API int dxlib_blend_mode_alpha(int alpha);  /* Later drawing blends at alpha (clamped to 0..255); always 0 */
TOVRA_MEDIA_API int dxlib_color(int red, int green, int blue);  /* RGB565 pixel value: red bits 11-15, green 5-10, blue 0-4 */

/* ---- Time and random ---------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_time_get_milli_second(void);      /* Millisecond tick, top bit cleared; -1 before init */
TOVRA_MEDIA_API int64_t dxlib_time_get_nano_second(void);   /* Microseconds (despite the name) from the performance counter; -1 before init */
TOVRA_MEDIA_API int dxlib_random_init(int seed);            /* Seed MT19937 (1998 seeding); always 0 */
TOVRA_MEDIA_API int dxlib_random_init_default(void);        /* Seed with the millisecond tick (-1 before init); always 0 */
TOVRA_MEDIA_API int dxlib_random_get_value(int maximum);    /* 0..maximum: upper 32 bits of next output times (maximum + 1) */

/* ---- Images ------------------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_image_load(const char* path, int red, int green, int blue);  /* Set the colour key, load a PNG or JPEG file; handle, or -1 (also before init) */
TOVRA_MEDIA_API int dxlib_image_load_from_memory(const void* data, int size, int red, int green,
                                                 int blue);  /* Set the colour key, decode an in-memory file; handle or -1 */
TOVRA_MEDIA_API int dxlib_image_draw(int x1, int y1, int x2, int y2, int srcX, int srcY, int srcWidth, int srcHeight,
                                     int handle);  /* Stretch the source rectangle onto (x1,y1)-(x2,y2), mirrored when x2<x1 or y2<y1, at the blend alpha, inside the view; -1 for a bad handle or empty source */
TOVRA_MEDIA_API int dxlib_image_get_size(int handle, int* width, int* height);  /* Picture (or screen) size, null pointers skipped; -1 for a bad handle */
TOVRA_MEDIA_API int dxlib_image_free(int handle);  /* Shared release: 0, or -1 for an invalid or released handle */

/* ---- Fonts -------------------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_font_load(const char* face, int size, int thickness, int type);  /* Font handle for a face name, pixel size (> 0), thickness -1..9 and type; or -1 (also before init) */
TOVRA_MEDIA_API int dxlib_font_load_default(int size);  /* As dxlib_font_load("MSP ゴシック", size, default thickness, normal type) */
TOVRA_MEDIA_API int dxlib_font_draw(int x, int y, const char* text, int color, int handle);  /* Draw text with its top-left at (x, y) in an RGB565 colour, at the blend alpha; 0 or -1 */
TOVRA_MEDIA_API int dxlib_font_draw_edge(int x, int y, const char* text, int color, int handle,
                                         int edgeColor);  /* As dxlib_font_draw, outlined when the font has an outlined type; 0 or -1 */
TOVRA_MEDIA_API int dxlib_font_get_width(const char* text, int length, int handle);  /* Pixel width of the first length bytes (up to a zero byte) as drawn; -1 for a bad handle */
TOVRA_MEDIA_API int dxlib_font_free(int handle);  /* Shared release: 0, or -1 for an invalid or released handle */

/* ---- Input -------------------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_keyboard_get_all(char* keys);  /* Fill 256 bytes, 1 where the key of that code is down (or was tapped: see Input); 0, -1 for null (before init: sets up, returns its result, buffer untouched) */
TOVRA_MEDIA_API int dxlib_mouse_get_point(int* x, int* y);  /* Pointer in screen pixels (window scale undone, clamped); null skipped; 0 */
TOVRA_MEDIA_API int dxlib_mouse_set_point(int x, int y);    /* Move the pointer to a screen position (clamped, scaled to the window); 0 */
TOVRA_MEDIA_API int dxlib_mouse_input_left(void);    /* 1 while the left button is down (or was tapped: see Input) */
TOVRA_MEDIA_API int dxlib_mouse_input_right(void);   /* 1 while the right button is down (or was tapped) */
TOVRA_MEDIA_API int dxlib_mouse_input_middle(void);  /* 1 while the middle button is down (or was tapped) */
TOVRA_MEDIA_API int dxlib_mouse_wheel(void);         /* Whole notches (120 units) turned since the last call, positive away from the user; less than a notch carries over */
TOVRA_MEDIA_API int dxlib_mouse_visible(int show);   /* Show (1) or hide (0) the pointer over the window; 0 */
TOVRA_MEDIA_API int dxlib_joypad_get_number(void);   /* Joypads connected, numbered 1 to this in the order connected; when one goes away the later ones move up (before init: sets up, returns its result) */
TOVRA_MEDIA_API int dxlib_joypad_get_button(int pad, int mask);  /* Pad state masked with mask: non-zero while any is down (or was tapped: see Input); 0 for absent pads (before init: as above) */
TOVRA_MEDIA_API int dxlib_joypad_shake_start(int pad, int power, int duration);  /* Rumble at power/1000 (-1 keeps the power) for duration ms (0 stops, <0 until stopped); 0 (before init: as above) */
TOVRA_MEDIA_API int dxlib_joypad_shake_stop(int pad);  /* Stop the rumble; 0 (before init: as above) */

/* ---- Sound -------------------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_sound_load(const char* path);  /* Decode a sound file into a handle of three voices; handle, or -1 (also before init) */
TOVRA_MEDIA_API int dxlib_sound_load_from_memory(const void* data, int size);  /* Decode an in-memory sound file into a handle of one voice; handle or -1 */
TOVRA_MEDIA_API int dxlib_sound_play(int handle, int type);  /* Start the next voice at the position unless it sounds; type 0 then waits, pumping events, until the sound stops or the window closes; 0, or -1 for a bad handle or type, or when all 512 voices sound and repeat */
TOVRA_MEDIA_API int dxlib_sound_busy(int handle);  /* 1 while any voice sounds, 0 otherwise, -1 for a bad handle */
TOVRA_MEDIA_API int dxlib_sound_stop(int handle);  /* Stop every voice, keeping the position for the next play; 0 or -1 */
TOVRA_MEDIA_API int dxlib_sound_free(int handle);  /* Shared release: 0, or -1 for an invalid or released handle */
TOVRA_MEDIA_API int dxlib_sound_set_pan(int pan, int handle);  /* Pan -10000 (left) to 10000 (right), clamped; 0 or -1 */
TOVRA_MEDIA_API int dxlib_sound_set_volume(int volume, int handle);  /* Volume 0 (silent) to 255 (full); 0 or -1 */
TOVRA_MEDIA_API int dxlib_sound_set_frequency(int frequency, int handle);  /* Play at this many frames a second, 0 or -1 for the sound's own rate; 0, or -1 for a bad handle or below -1 */
TOVRA_MEDIA_API int dxlib_sound_set_loop_start_pos(int milliseconds, int handle);  /* Where a repeating sound starts again, -1 for none; 0, or -1 for a bad handle or below -1 */
TOVRA_MEDIA_API int dxlib_sound_set_loop_end_pos(int milliseconds, int handle);  /* Where a repeating sound goes back to its loop start, -1 for none; 0, or -1 for a bad handle or below -1 */
TOVRA_MEDIA_API int dxlib_sound_set_pos(int milliseconds, int handle);  /* Move the position (to the last frame at the most), and the voice started last among those sounding; 0, or -1 for a bad handle or a negative position */
TOVRA_MEDIA_API int dxlib_sound_get_pos(int handle);  /* The position in ms, or -1 */
TOVRA_MEDIA_API int dxlib_sound_get_time_total(int handle);  /* Length of the sound in ms, or -1 */

/* ---- Files and archives ------------------------------------------------- */
TOVRA_MEDIA_API int dxlib_file_open(const char* path);        /* Open for reading at position 0; handle, 0 when it cannot be opened, -1 when no handle can be made */
TOVRA_MEDIA_API int64_t dxlib_file_size(const char* path);    /* Size in bytes (an archive entry's uncompressed size, from its directory record when its method or cipher is not read); -1 when it cannot be opened */
TOVRA_MEDIA_API int dxlib_file_read(void* buffer, int size, int handle);  /* Read up to size bytes on from the position; the count (fewer at the end), -1 for a bad handle, a null buffer or a failed read */
TOVRA_MEDIA_API int dxlib_file_close(int handle);             /* Shared release: 0, or -1 for an invalid or released handle */
TOVRA_MEDIA_API int dxlib_file_set_archive_flag(int flag);   /* Non-zero: later opens also look in archives (the default); 0: disk only; always 0 */
TOVRA_MEDIA_API int dxlib_file_set_archive_extention(const char* extension);  /* Archive extension; null, empty or 64 bytes and longer restore "zip"; always 0 */
TOVRA_MEDIA_API int dxlib_file_set_password(const char* key);  /* Key for enciphered entries, cut to its first 12 bytes; null removes it; always 0 */

/* ---- Network ------------------------------------------------------------ */
TOVRA_MEDIA_API int dxlib_tcp_client_open(int port, int ip1, int ip2, int ip3, int ip4);  /* Start connecting to ip1.ip2.ip3.ip4:port; the connection handle at once, or -1 when the attempt fails at once (the log names the address) */
TOVRA_MEDIA_API int dxlib_tcp_server_listen_open(int port);  /* Accept connections on the port, on every interface; 0, or -1 when it cannot be bound or a listening socket is open already */
TOVRA_MEDIA_API int dxlib_tcp_server_listen_accept(void);    /* A connection accepted and not reported before, or -1 when there is none (also when the network is not running) */
TOVRA_MEDIA_API int dxlib_tcp_server_listen_close(void);     /* Stop accepting and free the listening socket (accepted connections stay); 0, or -1 when the network is not running */
TOVRA_MEDIA_API int dxlib_tcp_is_connect(int handle);        /* 1 once connected, 0 while the connection is being made, -1 for a handle that is no connection or one that failed or was lost */
TOVRA_MEDIA_API int dxlib_tcp_write(int handle, const void* data, int length);  /* Queue the bytes for sending, also while connecting; 0, or -1 queuing nothing for a lost connection or when more than 64 MiB would be queued (256 MiB on all connections) */
TOVRA_MEDIA_API int dxlib_tcp_write_incomplete_size(int handle);  /* Bytes queued and not yet handed to the system, or -1 */
TOVRA_MEDIA_API int dxlib_tcp_read_incomplete_size(int handle);   /* Bytes received and waiting to be read (at most 16 MiB), or -1 */
TOVRA_MEDIA_API int dxlib_tcp_read(int handle, void* buffer, int length);  /* When at least length bytes wait, move exactly that many into the buffer and return 0; else -1, taking nothing */
TOVRA_MEDIA_API int dxlib_tcp_kill(int handle);  /* Close the connection and release its handle (what is still queued is offered to the system once, then dropped); 0, or -1 for a handle that is no connection */
TOVRA_MEDIA_API int dxlib_tcp_lost(void);        /* A connection closed by its peer, reset or failed and not reported before, or -1 when there is none */
TOVRA_MEDIA_API int dxlib_tcp_get_ip_self(unsigned char* ip1, unsigned char* ip2, unsigned char* ip3,
                                          unsigned char* ip4);  /* Address of the first interface that is up and not loopback, else 127.0.0.1, through the pointers (null skipped); 0, or -1 when the interfaces cannot be listed */
TOVRA_MEDIA_API int dxlib_tcp_get_ip_friends(int handle, unsigned char* ip1, unsigned char* ip2, unsigned char* ip3,
                                             unsigned char* ip4);  /* The connection's peer address, also after a loss, through the pointers (null skipped); 0, or -1 for a handle that is no connection */
TOVRA_MEDIA_API int dxlib_udp_open(int port);  /* UDP socket bound to the port on every interface (0 or -1: a free port the system picks, for sending); handle, or -1 when the port cannot be bound */
TOVRA_MEDIA_API int dxlib_udp_write(int handle, int ip1, int ip2, int ip3, int ip4, int port, const void* data,
                                    int length);  /* Send one datagram; bytes sent, -2 when over 65,507 bytes, -3 when the socket cannot take it now, -1 otherwise */
TOVRA_MEDIA_API int dxlib_udp_read(int handle, unsigned char* ip1, unsigned char* ip2, unsigned char* ip3,
                                   unsigned char* ip4, int* port, void* buffer, int length);  /* Take the next datagram and its sender (null pointers skipped); its size, -3 when none waits, -2 when larger than the buffer (it stays waiting for a larger one), -1 otherwise */
TOVRA_MEDIA_API int dxlib_udp_read_check(int handle);  /* 1 when a datagram waits, 0 when none does, taking nothing; -1 for a bad handle or when the network is not running */
TOVRA_MEDIA_API int dxlib_udp_close(int handle);       /* Shared release: 0, or -1 for an invalid or released handle */

/* ---- The library itself ------------------------------------------------ */
TOVRA_MEDIA_API int tovra_media_version(void);  /* The library's version as TOVRA_MEDIA_VERSION_NUMBER gives it, for comparing with TOVRA_MEDIA_VERSION; works before init */
TOVRA_MEDIA_API const char* tovra_media_last_error(void);  /* Why the calling thread's last failure that the log explains happened, in the words of its log line (UTF-8, at most 511 bytes, never a key); "" before the first */

/* ---- Contracts ---------------------------------------------------------- */
/*
 * What each export returns and how it fails, for its manual page. Rectangles
 * (x1, y1)-(x2, y2) include their first corner and leave out the second: the
 * columns x1 to x2 - 1 and the rows y1 to y2 - 1, so that x1 == x2 covers
 * nothing. A failure whose reason the log states (a load, an open, a start,
 * an exception beneath an export) is also what tovra_media_last_error()
 * gives on that thread; a failure the log does not explain (a bad handle, a
 * load before init) leaves it as it was. Where an entry names no log line,
 * its failures write none. Every export turns what the
 * platform throws beneath it (memory that runs out) into its failure value
 * and the log line "NAME failed: WHY".
 *
 * dxlib_window_init
 *   Parameters:
 *     width, height: the screen (the back buffer) in pixels, both above 0.
 *       The window opens at that size; resized, it scales the screen with
 *       its aspect ratio kept.
 *     title: the window's title, code page 932; null keeps the title an
 *       earlier init set; empty, or none ever set, gives the program's
 *       name.
 *     iconId: the id of an icon the program carries (see Program icons in
 *       tovra_media(3)); -1 keeps the id an earlier init set (at first the
 *       desktop's default icon), and an id the program does not carry gives
 *       the default icon.
 *     windowed: non-zero opens a window; 0 opens full screen at the
 *       desktop's resolution (Alt+Return and F11 switch either way) and
 *       takes none of title, iconId, resizable and visible: the window
 *       keeps what an earlier init or dxlib_window_visible set, or the
 *       defaults (the program's name, the default icon, a fixed size,
 *       shown).
 *     resizable: non-zero lets the user resize the window; 0 keeps its size.
 *     visible: non-zero shows the window at once; 0 opens it hidden, until
 *       dxlib_window_visible(1). It replaces what dxlib_window_visible said
 *       before init.
 *     log: non-zero writes the log to "Log.txt" in the working directory;
 *       0 writes none. TOVRA_MEDIA_LOG overrides either.
 *   Returns: 0 once the library is up (also when it was up already), -1
 *     when it could not come up; nothing of it is left up then.
 *   Errors: -1 at once for a width or height of 0 or less, with nothing
 *     started and no log line. -1 after the log is open for a driver
 *     variable that does not parse (a message on stderr names it), no
 *     display that opens (the log names each display tried and why), no
 *     back buffer, no input devices, or a script that cannot be read or
 *     parsed; the log's line is then "start failed: WHY".
 *
 * dxlib_window_update
 *   Returns: 0 while the window lives; -1 from the moment it was closed,
 *     destroyed or its display lost, or a stop signal came, and before init.
 *   Errors: -1 is the program's cue to stop, not a fault; the log says why
 *     the window closed, once.
 *
 * dxlib_window_render
 *   Returns: 0 once the frame is presented (or left out as unchanged) and
 *     paced, -1 otherwise.
 *   Errors: -1 before init and when the window could not show the frame.
 *
 * dxlib_window_exit
 *   Returns: 0, also when the library was never up.
 *   Errors: none. After a lost display the program ends here with status 69
 *     and a line on stderr.
 *
 * dxlib_window_visible
 *   Returns: 0 always.
 *   Errors: none; before init the wish is kept for init.
 *
 * dxlib_window_view
 *   Parameters:
 *     x1, y1, x2, y2: the drawing area: (x1, y1) included, (x2, y2) left
 *       out, in either order, clamped to the screen. The whole screen is
 *       (0, 0)-(width, height).
 *   Returns: 0, or -1 before init.
 *   Errors: -1 before init alone; an area that is empty after clamping is
 *     no error and lets nothing be drawn.
 *
 * dxlib_window_background_color
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_window_background_fill
 *   Returns: 0, or -1 before init.
 *   Errors: -1 before init alone. The fill ignores the drawing area.
 *
 * dxlib_window_write_screen_image_bmp
 *   Parameters:
 *     x1, y1, x2, y2: the rectangle written: (x1, y1) included, (x2, y2)
 *       left out.
 *     path: the file, code page 932; it is replaced.
 *   Returns: 0 once the file is written whole, -1 otherwise.
 *   Errors: -1 before init, for a null path, unless 0 <= x1 < x2 <= width
 *     and 0 <= y1 < y2 <= height, and when the file cannot be written.
 *
 * dxlib_callback_device_lost
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_restore_image_from_file_all
 *   Returns: 0 always.
 *   Errors: none; a picture whose file cannot be read again keeps its
 *     pixels, and the log says "picture PATH not rebuilt: WHY".
 *
 * dxlib_restore_image_from_memory
 *   Returns: 0 once the picture holds the decoded pixels, -1 otherwise.
 *   Errors: -1 for a handle that is no picture, null data, a size of 0 or
 *     less, or bytes that are no picture, damaged or too large; the picture
 *     keeps what it held. For bytes that do not decode the log's line is
 *     "picture from memory (N bytes) not restored: WHY".
 *
 * dxlib_blend_mode_normal
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_blend_mode_alpha
 *   Returns: 0 always.
 *   Errors: none; alpha outside 0 to 255 is clamped.
 *
 * dxlib_color
 *   Returns: the RGB565 value, each component masked to 8 bits first.
 *   Errors: none: arithmetic alone, which works before init and from any
 *     thread.
 *
 * dxlib_time_get_milli_second
 *   Returns: the millisecond tick with its top bit cleared (it comes round
 *     to 0 after 24.8 days), or -1 before init.
 *   Errors: -1 before init alone.
 *
 * dxlib_time_get_nano_second
 *   Returns: microseconds of the performance counter, or -1 before init.
 *   Errors: -1 before init alone.
 *
 * dxlib_random_init
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_random_init_default
 *   Returns: 0 always.
 *   Errors: none; before init the seed is -1, as the tick reads then.
 *
 * dxlib_random_get_value
 *   Returns: a number from 0 to maximum, both included.
 *   Errors: none.
 *
 * dxlib_image_load
 *   Parameters:
 *     path: the file, code page 932, found through the file layer (Windows
 *       paths, any case, archives).
 *     red, green, blue: the colour key from this load on.
 *   Returns: the picture's handle, or -1.
 *   Errors: -1 before init, for a null path, and for a file that is not
 *     found, cannot be read, is no PNG or JPEG, is damaged or cut short, or
 *     is too large (see Pictures in tovra_media(3)). The log's line is
 *     "picture "PATH" not loaded: WHY".
 *
 * dxlib_image_load_from_memory
 *   Returns: the picture's handle, or -1.
 *   Errors: -1 before init, for null data or a size of 0 or less, and for
 *     bytes that are no picture, damaged or too large. The log's line is
 *     "picture from memory (N bytes) not loaded: WHY".
 *
 * dxlib_image_draw
 *   Parameters:
 *     x1, y1, x2, y2: the screen rectangle: (x1, y1) included, (x2, y2) left
 *       out, so that (0, 0)-(16, 16) covers 16 by 16 pixels. x2 < x1 draws
 *       mirrored left to right over the columns x2 to x1 - 1, y2 < y1 upside
 *       down; x1 == x2 or y1 == y2 draws nothing.
 *     srcX, srcY, srcWidth, srcHeight: the part of the picture, stretched
 *       onto the rectangle; parts outside the picture draw nothing.
 *     handle: the picture.
 *   Returns: 0 once the draw is kept for the frame, -1 otherwise.
 *   Errors: -1 before init, for a handle that is no picture (the screen
 *     handles included), and for a srcWidth or srcHeight of 0 or less. A
 *     rectangle outside the drawing area is no error.
 *
 * dxlib_image_get_size
 *   Returns: 0 with the size through the pointers, or -1.
 *   Errors: -1 for a handle that is no picture and no screen handle.
 *
 * dxlib_image_free
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that was never made or is released already.
 *
 * dxlib_font_load
 *   Parameters:
 *     face: the face's name, code page 932, matched through fontconfig.
 *     size: the height of a line in pixels, above 0.
 *     thickness: -1 for the face's own weight, 0 to 9.
 *     type: one of the dxlib_font_type_* values.
 *   Returns: the font's handle, or -1.
 *   Errors: -1 before init, for a null face, a size of 0 or less, no font
 *     with Japanese characters installed, a face that does not open at that
 *     size, or no handle left. The log's line is "font "FACE" at size N not
 *     loaded: WHY".
 *
 * dxlib_font_load_default
 *   Returns: the font's handle, or -1.
 *   Errors: as dxlib_font_load.
 *
 * dxlib_font_draw
 *   Returns: 0 once the text is kept for the frame, -1 otherwise.
 *   Errors: -1 before init, for a handle that is no font and for a null
 *     text.
 *
 * dxlib_font_draw_edge
 *   Returns: 0 once the text is kept for the frame, -1 otherwise.
 *   Errors: as dxlib_font_draw.
 *
 * dxlib_font_get_width
 *   Parameters:
 *     text: code page 932 text; null measures nothing.
 *     length: how many bytes to measure, stopping early at a zero byte. A
 *       length of 0 or less measures nothing: -1 does not mean the whole
 *       text, pass strlen(text) for that.
 *     handle: the font.
 *   Returns: the width in pixels as dxlib_font_draw would advance; 0 for a
 *     null text or a length of 0 or less.
 *   Errors: -1 for a handle that is no font.
 *
 * dxlib_font_free
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that was never made or is released already.
 *
 * dxlib_keyboard_get_all
 *   Returns: 0 with the 256 bytes filled, -1 for a null buffer.
 *   Errors: -1 for a null buffer.
 *     A first call before init only brings the input devices up: it gives
 *     0, or -1 when they cannot start, and leaves the buffer untouched.
 *
 * dxlib_mouse_get_point
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_mouse_set_point
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_mouse_input_left
 *   Returns: 1 while the button reads down, 0 otherwise.
 *   Errors: none.
 *
 * dxlib_mouse_input_right
 *   Returns: 1 while the button reads down, 0 otherwise.
 *   Errors: none.
 *
 * dxlib_mouse_input_middle
 *   Returns: 1 while the button reads down, 0 otherwise.
 *   Errors: none.
 *
 * dxlib_mouse_wheel
 *   Returns: whole notches since the last call, negative towards the user.
 *   Errors: none.
 *
 * dxlib_mouse_visible
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_joypad_get_number
 *   Returns: the number of joypads connected, 0 for none.
 *   Errors: none; without joypad support the log says "no joypad support:
 *     WHY" once and the count is 0.
 *     A first call before init only brings the input devices up: it gives
 *     0, or -1 when they cannot start, and reads nothing.
 *
 * dxlib_joypad_get_button
 *   Returns: the pad's state masked with mask, 0 when none of it is down.
 *   Errors: none; a pad that is not connected reads 0.
 *     A first call before init only brings the input devices up: it gives
 *     0, or -1 when they cannot start, and reads nothing.
 *
 * dxlib_joypad_shake_start
 *   Returns: 0.
 *   Errors: none; a pad that is absent or cannot rumble does nothing.
 *     A first call before init only brings the input devices up: it gives
 *     0, or -1 when they cannot start, and rumbles nothing.
 *
 * dxlib_joypad_shake_stop
 *   Returns: 0.
 *   Errors: none.
 *     A first call before init only brings the input devices up: it gives
 *     0, or -1 when they cannot start, and stops nothing.
 *
 * dxlib_sound_load
 *   Returns: the sound's handle, or -1.
 *   Errors: -1 before init, for a null path, when OpenAL cannot start (the
 *     log says "no sound system: WHY"), and for a file that is not found,
 *     cannot be read, is no sound, is damaged or cut short, or is longer
 *     than 256 MB decoded. The log's line is "sound "PATH" not loaded: WHY".
 *
 * dxlib_sound_load_from_memory
 *   Returns: the sound's handle, or -1.
 *   Errors: as dxlib_sound_load, for null data or a size of 0 or less too;
 *     the log's line is "sound from memory (N bytes) not loaded: WHY".
 *
 * dxlib_sound_play
 *   Parameters:
 *     handle: the sound.
 *     type: dxlib_sound_type_normal (0) waits until the sound ends;
 *       dxlib_sound_type_background (1) returns at once;
 *       dxlib_sound_type_loop (3) returns at once and repeats.
 *   Returns: 0 once the voice plays (or the wait ended), -1 otherwise.
 *   Errors: -1 for a handle that is no sound and for any other type.
 *
 * dxlib_sound_busy
 *   Returns: 1 while any voice sounds, 0 when none does.
 *   Errors: -1 for a handle that is no sound.
 *
 * dxlib_sound_stop
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound.
 *
 * dxlib_sound_free
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that was never made or is released already.
 *
 * dxlib_sound_set_pan
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound; a pan beyond 10000 either way
 *     is clamped.
 *
 * dxlib_sound_set_volume
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound; 0 or less is silent, above
 *     255 full.
 *
 * dxlib_sound_set_frequency
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound and for a frequency below -1.
 *
 * dxlib_sound_set_loop_start_pos
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound and for a position below -1.
 *
 * dxlib_sound_set_loop_end_pos
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound and for a position below -1.
 *
 * dxlib_sound_set_pos
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no sound and for a negative position;
 *     one past the end is taken as the last frame.
 *
 * dxlib_sound_get_pos
 *   Returns: the position in milliseconds.
 *   Errors: -1 for a handle that is no sound.
 *
 * dxlib_sound_get_time_total
 *   Returns: the sound's length in milliseconds.
 *   Errors: -1 for a handle that is no sound.
 *
 * dxlib_file_open
 *   Returns: the file's handle, 0 when the file cannot be opened, -1 when no
 *     handle can be made.
 *   Errors: 0 for a null path and for a file that is not found, is no
 *     regular file, cannot be read, or in an archive has a key missing or
 *     wrong, a method or cipher not read, or is damaged. The log's line is
 *     "file "PATH" not opened: WHY"; it never holds the key.
 *
 * dxlib_file_size
 *   Returns: the size in bytes, or -1.
 *   Errors: -1 for a null path and whenever dxlib_file_open would give 0 but
 *     for an unread method or cipher; the log's line is "file "PATH" not
 *     measured: WHY".
 *
 * dxlib_file_read
 *   Returns: the bytes read, fewer than size at the end, 0 there.
 *   Errors: -1 for a handle that is no file, a null buffer with a size above
 *     0, a negative size, and a read that fails: the read that would
 *     deliver a damaged archive entry's last byte (its check fails, it holds
 *     more or less than its directory states, its data does not
 *     decompress), and every read of that handle after it. The first such
 *     read writes the log's line "file "PATH" not read: entry NAME in
 *     ARCHIVE: damaged (WHY)".
 *
 * dxlib_file_close
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that was never made or is released already.
 *
 * dxlib_file_set_archive_flag
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_file_set_archive_extention
 *   Returns: 0 always.
 *   Errors: none.
 *
 * dxlib_file_set_password
 *   Returns: 0 always.
 *   Errors: none; the key is written nowhere, the log included.
 *
 * dxlib_tcp_client_open
 *   Returns: the connection's handle, or -1.
 *   Errors: -1 for a port outside 0 to 65535 (only the low 8 bits of each
 *     address argument count), and when the network cannot start, 1,024
 *     connections are open, a socket cannot be made, the system refuses the
 *     attempt at once, or no handle is left; the log's line is "connect to
 *     A.B.C.D:PORT failed: WHY" (or "network cannot start: WHY"). A
 *     connection that fails later is reported by dxlib_tcp_lost.
 *
 * dxlib_tcp_server_listen_open
 *   Returns: 0 once the socket listens, -1 otherwise.
 *   Errors: -1 for a port outside 0 to 65535, and when the network cannot
 *     start, a listening socket is open already, or the port cannot be
 *     bound; the log's line is "listening on port PORT refused: ..." or
 *     "listening on port PORT failed: WHY".
 *
 * dxlib_tcp_server_listen_accept
 *   Returns: a connection's handle, or -1 when no new one waits.
 *   Errors: -1 is no fault: none waits, or the network is not running.
 *
 * dxlib_tcp_server_listen_close
 *   Returns: 0, or -1 when the network is not running.
 *   Errors: -1 when the network is not running alone.
 *
 * dxlib_tcp_is_connect
 *   Returns: 1 connected, 0 connecting.
 *   Errors: -1 for a handle that is no connection, and for one that failed
 *     or was lost.
 *
 * dxlib_tcp_write
 *   Returns: 0 once every byte is queued or sent, -1 with nothing queued.
 *   Errors: -1 for a handle that is no connection, a lost connection, a
 *     negative length, null data with a length above 0, and when more than
 *     64 MiB would be queued. No log line: a lost connection was told by
 *     dxlib_tcp_lost.
 *
 * dxlib_tcp_write_incomplete_size
 *   Returns: the bytes not yet handed to the system.
 *   Errors: -1 for a handle that is no connection.
 *
 * dxlib_tcp_read_incomplete_size
 *   Returns: the bytes waiting to be read.
 *   Errors: -1 for a handle that is no connection.
 *
 * dxlib_tcp_read
 *   Returns: 0 with exactly length bytes taken, -1 taking nothing.
 *   Errors: -1 for a handle that is no connection, a negative length, a null
 *     buffer with a length above 0, and while fewer than length bytes wait.
 *
 * dxlib_tcp_kill
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that is no connection.
 *
 * dxlib_tcp_lost
 *   Returns: a lost connection's handle, or -1 when none is left to report.
 *   Errors: -1 is no fault. The log says "connection A.B.C.D:PORT lost:
 *     WHY" for a connection that was up.
 *
 * dxlib_tcp_get_ip_self
 *   Returns: 0 with the address through the pointers, or -1.
 *   Errors: -1 when the network cannot start or the interfaces cannot be
 *     listed; the log's line is "listing the network interfaces failed:
 *     WHY".
 *
 * dxlib_tcp_get_ip_friends
 *   Returns: 0 with the address through the pointers, or -1.
 *   Errors: -1 for a handle that is no connection.
 *
 * dxlib_udp_open
 *   Returns: the socket's handle, or -1.
 *   Errors: -1 for a port above 65535 or below -1, and when the network
 *     cannot start, the socket cannot be made or bound, or no handle is
 *     left; the log's line is "UDP socket on port PORT failed: WHY".
 *
 * dxlib_udp_write
 *   Returns: the bytes sent.
 *   Errors: -2 for more than 65,507 bytes, -3 when the socket cannot take
 *     the datagram now (send it again later), -1 for a handle that is no
 *     UDP socket, a port outside 0 to 65535 (only the low 8 bits of each
 *     address argument count), a negative length or null data with a length
 *     above 0, and any other failed send.
 *
 * dxlib_udp_read
 *   Returns: the datagram's size, with its bytes in the buffer.
 *   Errors: -3 when none waits, -2 when it is larger than the buffer (it
 *     stays waiting), -1 for a handle that is no UDP socket, a negative
 *     length, a null buffer with a length above 0, and a failed read.
 *
 * dxlib_udp_read_check
 *   Returns: 1 when a datagram waits, 0 when none does.
 *   Errors: -1 for a handle that is no UDP socket and when the network is
 *     not running.
 *
 * dxlib_udp_close
 *   Returns: 0, or -1.
 *   Errors: -1 for a handle that was never made or is released already.
 *
 * tovra_media_version
 *   Returns: MAJOR * 1000000 + MINOR * 1000 + PATCH of the library that
 *     runs, as TOVRA_MEDIA_VERSION_NUMBER gives it.
 *   Errors: none; it works before init and from any thread.
 *   Notes: a program built against this header runs on any later library of
 *     the same major version: tovra_media_version() >= TOVRA_MEDIA_VERSION
 *     holds then, and TOVRA_MEDIA_VERSION_ATLEAST asks the header at
 *     compile time.
 *
 * tovra_media_last_error
 *   Returns: the words of the log line of the calling thread's last failure
 *     that the log explains (UTF-8, without the line's time), such as
 *     "picture "cards/knight.png" not loaded: not found"; "" before the
 *     first. The pointer stays valid for the thread's life; its text
 *     changes at the thread's next failure.
 *   Errors: none; it works before init, after exit and whether a log is
 *     written or not.
 *   Notes: a success clears nothing, and a failure that writes no line (a
 *     bad handle, a load before init) leaves the text as it was: ask it
 *     right after a call that reported a failure. It never holds a key.
 */

/* ---- Data constants ----------------------------------------------------- */
/* Key codes: set-1 scan codes, 0xE0-prefixed keys at 0x80 plus their code. */
#define TOVRA_MEDIA_KEY_CONSTANTS(X) \
    X(key_esc, KEY_ESC, 0x01) \
    X(key_1, KEY_1, 0x02) \
    X(key_2, KEY_2, 0x03) \
    X(key_3, KEY_3, 0x04) \
    X(key_4, KEY_4, 0x05) \
    X(key_5, KEY_5, 0x06) \
    X(key_6, KEY_6, 0x07) \
    X(key_7, KEY_7, 0x08) \
    X(key_8, KEY_8, 0x09) \
    X(key_9, KEY_9, 0x0A) \
    X(key_0, KEY_0, 0x0B) \
    X(key_minus, KEY_MINUS, 0x0C) \
    X(key_back, KEY_BACK, 0x0E) \
    X(key_tab, KEY_TAB, 0x0F) \
    X(key_q, KEY_Q, 0x10) \
    X(key_w, KEY_W, 0x11) \
    X(key_e, KEY_E, 0x12) \
    X(key_r, KEY_R, 0x13) \
    X(key_t, KEY_T, 0x14) \
    X(key_y, KEY_Y, 0x15) \
    X(key_u, KEY_U, 0x16) \
    X(key_i, KEY_I, 0x17) \
    X(key_o, KEY_O, 0x18) \
    X(key_p, KEY_P, 0x19) \
    X(key_lbracket, KEY_LBRACKET, 0x1A) \
    X(key_rbracket, KEY_RBRACKET, 0x1B) \
    X(key_return, KEY_RETURN, 0x1C) \
    X(key_lctrl, KEY_LCTRL, 0x1D) \
    X(key_a, KEY_A, 0x1E) \
    X(key_s, KEY_S, 0x1F) \
    X(key_d, KEY_D, 0x20) \
    X(key_f, KEY_F, 0x21) \
    X(key_g, KEY_G, 0x22) \
    X(key_h, KEY_H, 0x23) \
    X(key_j, KEY_J, 0x24) \
    X(key_k, KEY_K, 0x25) \
    X(key_l, KEY_L, 0x26) \
    X(key_semicolon, KEY_SEMICOLON, 0x27) \
    X(key_lshift, KEY_LSHIFT, 0x2A) \
    X(key_backslash, KEY_BACKSLASH, 0x2B) \
    X(key_z, KEY_Z, 0x2C) \
    X(key_x, KEY_X, 0x2D) \
    X(key_c, KEY_C, 0x2E) \
    X(key_v, KEY_V, 0x2F) \
    X(key_b, KEY_B, 0x30) \
    X(key_n, KEY_N, 0x31) \
    X(key_m, KEY_M, 0x32) \
    X(key_comma, KEY_COMMA, 0x33) \
    X(key_period, KEY_PERIOD, 0x34) \
    X(key_slash, KEY_SLASH, 0x35) \
    X(key_rshift, KEY_RSHIFT, 0x36) \
    X(key_numpad_multiply, KEY_NUMPAD_MULTIPLY, 0x37) \
    X(key_lalt, KEY_LALT, 0x38) \
    X(key_space, KEY_SPACE, 0x39) \
    X(key_capslock, KEY_CAPSLOCK, 0x3A) \
    X(key_f1, KEY_F1, 0x3B) \
    X(key_f2, KEY_F2, 0x3C) \
    X(key_f3, KEY_F3, 0x3D) \
    X(key_f4, KEY_F4, 0x3E) \
    X(key_f5, KEY_F5, 0x3F) \
    X(key_f6, KEY_F6, 0x40) \
    X(key_f7, KEY_F7, 0x41) \
    X(key_f8, KEY_F8, 0x42) \
    X(key_f9, KEY_F9, 0x43) \
    X(key_f10, KEY_F10, 0x44) \
    X(key_numpad_lock, KEY_NUMPAD_LOCK, 0x45) \
    X(key_scroll, KEY_SCROLL, 0x46) \
    X(key_numpad_7, KEY_NUMPAD_7, 0x47) \
    X(key_numpad_8, KEY_NUMPAD_8, 0x48) \
    X(key_numpad_9, KEY_NUMPAD_9, 0x49) \
    X(key_numpad_subtract, KEY_NUMPAD_SUBTRACT, 0x4A) \
    X(key_numpad_4, KEY_NUMPAD_4, 0x4B) \
    X(key_numpad_5, KEY_NUMPAD_5, 0x4C) \
    X(key_numpad_6, KEY_NUMPAD_6, 0x4D) \
    X(key_numpad_add, KEY_NUMPAD_ADD, 0x4E) \
    X(key_numpad_1, KEY_NUMPAD_1, 0x4F) \
    X(key_numpad_2, KEY_NUMPAD_2, 0x50) \
    X(key_numpad_3, KEY_NUMPAD_3, 0x51) \
    X(key_numpad_0, KEY_NUMPAD_0, 0x52) \
    X(key_numpad_decimal, KEY_NUMPAD_DECIMAL, 0x53) \
    X(key_f11, KEY_F11, 0x57) \
    X(key_f12, KEY_F12, 0x58) \
    X(key_kana, KEY_KANA, 0x70) \
    X(key_convert, KEY_CONVERT, 0x79) \
    X(key_noconvert, KEY_NOCONVERT, 0x7B) \
    X(key_yen, KEY_YEN, 0x7D) \
    X(key_prevrack, KEY_PREVRACK, 0x90) \
    X(key_at, KEY_AT, 0x91) \
    X(key_colon, KEY_COLON, 0x92) \
    X(key_kanji, KEY_KANJI, 0x94) \
    X(key_numpad_enter, KEY_NUMPAD_ENTER, 0x9C) \
    X(key_rctrl, KEY_RCTRL, 0x9D) \
    X(key_numpad_divide, KEY_NUMPAD_DIVIDE, 0xB5) \
    X(key_sysrq, KEY_SYSRQ, 0xB7) \
    X(key_ralt, KEY_RALT, 0xB8) \
    X(key_pause, KEY_PAUSE, 0xC5) \
    X(key_home, KEY_HOME, 0xC7) \
    X(key_up, KEY_UP, 0xC8) \
    X(key_pgup, KEY_PGUP, 0xC9) \
    X(key_left, KEY_LEFT, 0xCB) \
    X(key_right, KEY_RIGHT, 0xCD) \
    X(key_end, KEY_END, 0xCF) \
    X(key_down, KEY_DOWN, 0xD0) \
    X(key_pgdown, KEY_PGDOWN, 0xD1) \
    X(key_insert, KEY_INSERT, 0xD2) \
    X(key_delete, KEY_DELETE, 0xD3) \
    X(key_lwin, KEY_LWIN, 0xDB) \
    X(key_rwin, KEY_RWIN, 0xDC) \
    X(key_apps, KEY_APPS, 0xDD)
/* Control codes of the platform's text input (published only). */
#define TOVRA_MEDIA_CTRL_CODE_CONSTANTS(X) \
    X(key_ctrl_code_all, KEY_CTRL_CODE_ALL, 1) \
    X(key_ctrl_code_copy, KEY_CTRL_CODE_COPY, 3) \
    X(key_ctrl_code_bs, KEY_CTRL_CODE_BS, 8) \
    X(key_ctrl_code_tab, KEY_CTRL_CODE_TAB, 9) \
    X(key_ctrl_code_cr, KEY_CTRL_CODE_CR, 13) \
    X(key_ctrl_code_del, KEY_CTRL_CODE_DEL, 16) \
    X(key_ctrl_code_pgdown, KEY_CTRL_CODE_PGDOWN, 21) \
    X(key_ctrl_code_paste, KEY_CTRL_CODE_PASTE, 22) \
    X(key_ctrl_code_pgup, KEY_CTRL_CODE_PGUP, 23) \
    X(key_ctrl_code_cut, KEY_CTRL_CODE_CUT, 24) \
    X(key_ctrl_code_end, KEY_CTRL_CODE_END, 25) \
    X(key_ctrl_code_home, KEY_CTRL_CODE_HOME, 26) \
    X(key_ctrl_code_esc, KEY_CTRL_CODE_ESC, 27) \
    X(key_ctrl_code_left, KEY_CTRL_CODE_LEFT, 29) \
    X(key_ctrl_code_up, KEY_CTRL_CODE_UP, 30) \
    X(key_ctrl_code_down, KEY_CTRL_CODE_DOWN, 31) \
    X(key_ctrl_code_cmp, KEY_CTRL_CODE_CMP, 32)
/* Joypad identifiers, direction bits and button n at bit n + 3. */
#define TOVRA_MEDIA_JOYPAD_CONSTANTS(X) \
    X(joypad_player1, JOYPAD_PLAYER1, 1) \
    X(joypad_player2, JOYPAD_PLAYER2, 2) \
    X(joypad_player3, JOYPAD_PLAYER3, 3) \
    X(joypad_player4, JOYPAD_PLAYER4, 4) \
    X(joypad_button_down, JOYPAD_BUTTON_DOWN, 0x1) \
    X(joypad_button_left, JOYPAD_BUTTON_LEFT, 0x2) \
    X(joypad_button_right, JOYPAD_BUTTON_RIGHT, 0x4) \
    X(joypad_button_up, JOYPAD_BUTTON_UP, 0x8) \
    X(joypad_button_01, JOYPAD_BUTTON_01, 0x10) \
    X(joypad_button_02, JOYPAD_BUTTON_02, 0x20) \
    X(joypad_button_03, JOYPAD_BUTTON_03, 0x40) \
    X(joypad_button_04, JOYPAD_BUTTON_04, 0x80) \
    X(joypad_button_05, JOYPAD_BUTTON_05, 0x100) \
    X(joypad_button_06, JOYPAD_BUTTON_06, 0x200) \
    X(joypad_button_07, JOYPAD_BUTTON_07, 0x400) \
    X(joypad_button_08, JOYPAD_BUTTON_08, 0x800) \
    X(joypad_button_09, JOYPAD_BUTTON_09, 0x1000) \
    X(joypad_button_10, JOYPAD_BUTTON_10, 0x2000) \
    X(joypad_button_11, JOYPAD_BUTTON_11, 0x4000) \
    X(joypad_button_12, JOYPAD_BUTTON_12, 0x8000) \
    X(joypad_button_13, JOYPAD_BUTTON_13, 0x10000) \
    X(joypad_button_14, JOYPAD_BUTTON_14, 0x20000) \
    X(joypad_button_15, JOYPAD_BUTTON_15, 0x40000) \
    X(joypad_button_16, JOYPAD_BUTTON_16, 0x80000) \
    X(joypad_button_17, JOYPAD_BUTTON_17, 0x100000) \
    X(joypad_button_18, JOYPAD_BUTTON_18, 0x200000) \
    X(joypad_button_19, JOYPAD_BUTTON_19, 0x400000) \
    X(joypad_button_20, JOYPAD_BUTTON_20, 0x800000)
/* Font thickness (-1 the default, 0 thin to 9 heavy) and glyph types:
   bit 0 outline, bit 1 smoothed, bits 4-7 smoothing grade (1: 4x, 2: 8x). */
#define TOVRA_MEDIA_FONT_CONSTANTS(X) \
    X(font_thick_default, FONT_THICK_DEFAULT, -1) \
    X(font_thick_0, FONT_THICK_0, 0) \
    X(font_thick_1, FONT_THICK_1, 1) \
    X(font_thick_2, FONT_THICK_2, 2) \
    X(font_thick_3, FONT_THICK_3, 3) \
    X(font_thick_4, FONT_THICK_4, 4) \
    X(font_thick_5, FONT_THICK_5, 5) \
    X(font_thick_6, FONT_THICK_6, 6) \
    X(font_thick_7, FONT_THICK_7, 7) \
    X(font_thick_8, FONT_THICK_8, 8) \
    X(font_thick_9, FONT_THICK_9, 9) \
    X(font_type_normal, FONT_TYPE_NORMAL, 0) \
    X(font_type_edge, FONT_TYPE_EDGE, 1) \
    X(font_type_antialias4, FONT_TYPE_ANTIALIAS4, 0x12) \
    X(font_type_antialias4_edge, FONT_TYPE_ANTIALIAS4_EDGE, 0x13) \
    X(font_type_antialias8, FONT_TYPE_ANTIALIAS8, 0x22) \
    X(font_type_antialias8_edge, FONT_TYPE_ANTIALIAS8_EDGE, 0x23)
/* Sound play types: bit 0 returns at once, bit 1 repeats. */
#define TOVRA_MEDIA_SOUND_CONSTANTS(X) \
    X(sound_type_normal, SOUND_TYPE_NORMAL, 0) \
    X(sound_type_background, SOUND_TYPE_BACKGROUND, 1) \
    X(sound_type_loop, SOUND_TYPE_LOOP, 3)

/* Every list at once: X(name, NAME, value) for each of the data exports. */
#define TOVRA_MEDIA_CONSTANTS(X) \
    TOVRA_MEDIA_KEY_CONSTANTS(X) \
    TOVRA_MEDIA_CTRL_CODE_CONSTANTS(X) \
    TOVRA_MEDIA_JOYPAD_CONSTANTS(X) \
    TOVRA_MEDIA_FONT_CONSTANTS(X) \
    TOVRA_MEDIA_SOUND_CONSTANTS(X)

#define TOVRA_MEDIA_DECLARE_CONSTANT(name, NAME, value) extern TOVRA_MEDIA_API const int32_t dxlib_##name;
TOVRA_MEDIA_CONSTANTS(TOVRA_MEDIA_DECLARE_CONSTANT)

/* One enum each, since C89 allows no comma after an enum's last member. */
#define TOVRA_MEDIA_COMPILE_TIME_CONSTANT(name, NAME, value) enum { TOVRA_MEDIA_##NAME = value };
TOVRA_MEDIA_CONSTANTS(TOVRA_MEDIA_COMPILE_TIME_CONSTANT)

/* ---- Program resources -------------------------------------------------- */
struct tovra_program_icon {
    int id;                    /* the icon's resource id */
    const unsigned char* data; /* the bytes of a PNG file */
    size_t size;
};
struct tovra_program_resources {
    size_t iconCount;
    const struct tovra_program_icon* icons;
};
#define TOVRA_PROGRAM_RESOURCES_SYMBOL "tovra_program_resources"
/* Defined by the program (see "Program icons" above), never by the library. */
extern const struct tovra_program_resources tovra_program_resources;

#ifdef __cplusplus
}
#endif

/* clang-format on */
#endif
