/*
 * Turns the argument list into a CommandLine, working from left to right and checking numbers and
 * advert settings before anything is started. Each option that takes a value fetches it through
 * one helper, which also moves the index past it. The first problem is kept in error and ends the
 * loop; rules between options are checked afterwards, since options may come in any order. A field
 * can hold a rejected value once error is set, so callers must look at error first. When an option
 * is repeated, its last value counts.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/ads/AdFaults.h"

namespace {

// Reads the whole of text as one number; empty text, trailing characters and overflow give false.
// Limits narrower than the type are left to the caller. out may be overwritten even on failure:
// "12x" read as an integer stores 12 before it is refused.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            const double v = std::stod(text, &used);
            // stod stops at the first character it cannot use, so "2.5s" gives 2.5 with 3 of 4
            // characters used and is refused. It also reads "inf" and "nan", which would slip past
            // a caller's test such as s <= 0.
            if (used != text.size() || !std::isfinite(v)) return false;
            out = T(v);
            return true;
        } catch (...) {
            // stod throws when text holds no number and when the value does not fit a double; both
            // become a plain refusal.
            return false;
        }
    } else {
        // from_chars takes no leading space or plus sign, and no minus sign for an unsigned T, so
        // "-1" is refused rather than wrapped round to a huge count. Overflow comes back in ec.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

} // namespace

// The defaults quoted here are plain text, not taken from the fields, so a changed default such as
// levels or scene has to be changed here too.
std::string CommandLine::usage() {
    return "usage: kelvora [options]\n"
           "  --headless            run without window, GPU or audio\n"
           "  --scene PATH          resource path of the scene to boot (default Scenes/Main)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --fixed-dt SECONDS    fixed frame step (default 1/60 in headless runs)\n"
           "  --seed N              seed of the shared random generator\n"
           "  --prefs PATH          preference file (default $XDG_DATA_HOME/kelvora/prefs.sqlite; :memory: keeps nothing)\n"
           "  --assets DIR          content folder (default: the game's assets/)\n"
           "  --window WxH          window size in screen points (default: portrait, fitted to the screen)\n"
           "  --fullscreen          fill the screen\n"
           "  --gles                OpenGL ES 3.0 instead of desktop OpenGL 3.3\n"
           "  --offscreen           render without showing a window (automatic without a display)\n"
           "  --no-vsync            do not wait for the display (frames still capped at 60 per second)\n"
           "  --msaa N              anti-aliasing samples of the 3D view: 0 (off), 2, 4 or 8 (default: off on a\n"
           "                        software renderer, 4 on a GPU)\n"
           "  --render-scale F      draw the 3D view at F (0.25 to 1) of the screen size, the UI at full size\n"
           "  --screenshot PATH     write the composed frame to a PNG (at exit, or see --screenshot-at)\n"
           "  --screenshot-at S     take the screenshot once S seconds of game time have passed\n"
           "  --audio-out PATH      mix the run's audio offline (OpenAL loopback, no sound device) into a WAV file\n"
           "  --ads SETTINGS        make the offline advert SDK misbehave: comma-separated key=value pairs,\n"
           "                        e.g. fill=0.5,fail-load=0.2,fail-display=0.1,early-close=0.3,latency=1\n"
           "                        fill, fail-load, fail-display, early-close: shares from 0 to 1 (of loads\n"
           "                        that find an advert; that fail; of shows that fail; of adverts left early);\n"
           "                        latency: seconds per load; countdown: seconds of every full-screen advert;\n"
           "                        country: two-letter code (an EU one brings the consent form)\n"
           "  --level N             store level N as the current level before starting (writes the save)\n"
           "  --state-hash          headless: print a hash of the scene's state after every frame, to find where\n"
           "                        two runs of the same seed part (e.g. on two processors)\n"
           "  --autoplay            a built-in bot plays (through taps and drags) and then the run ends\n"
           "  --levels N            attempts the bot plays (default 3)\n"
           "  --help                this text\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&](const std::string& message) {
        if (cl.error.empty()) cl.error = message;
    };
    // --help does not end the loop, so "--help --bogus" still ends in an error.
    for (std::size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        // Returns the argument after the current option, or reports an error and returns an empty
        // string. Anything starting with "--" counts as the next option, so "--frames --headless"
        // reports a missing value; a single dash passes, so "--seconds -1" reaches the range check
        // and its clearer message.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                fail("option " + a + " needs " + what);
                return {};
            }
            // An empty value would silently mean the default (for --prefs: the player's real save).
            if (args[i + 1].empty()) {
                fail("option " + a + " needs " + what + ", got an empty one" +
                     (a == "--prefs" ? " (leave --prefs out for the usual save, or use :memory: to keep nothing)" : ""));
                return {};
            }
            // i is captured by reference: it now stands on the value, and the loop's own ++i goes
            // on to the next option.
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--scene") {
            cl.scene = value("a resource path, e.g. Scenes/Main");
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            const std::string v = value("a number of frames");
            // error is tested first because a missing value has already been reported and v is
            // then empty.
            if (cl.error.empty() && (!parseNumber(v, n) || n == 0)) fail("--frames needs a positive whole number, got '" + v + "'");
            cl.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            const std::string v = value("a number of seconds");
            if (cl.error.empty() && (!parseNumber(v, s) || s <= 0)) fail("--seconds needs a positive number, got '" + v + "'");
            cl.seconds = s;
        } else if (a == "--fixed-dt") {
            double s = 0;
            const std::string v = value("a frame step in seconds");
            if (cl.error.empty() && (!parseNumber(v, s) || s <= 0 || s > 1)) fail("--fixed-dt needs a step in (0, 1] seconds, got '" + v + "'");
            cl.fixedDt = s;
        } else if (a == "--seed") {
            const std::string v = value("a whole number");
            // The range in the message is that of the 32-bit seed field, which from_chars
            // enforces; a change of type needs a new text.
            if (cl.error.empty() && !parseNumber(v, cl.seed)) fail("--seed needs a whole number from 0 to 4294967295, got '" + v + "'");
            cl.seedGiven = true;
        } else if (a == "--prefs") {
            cl.prefsPath = value("a file path");
        } else if (a == "--assets") {
            cl.assetRoot = value("a folder");
        } else if (a == "--window") {
            const std::string v = value("a size like 540x1170");
            const auto x = v.find('x');
            int w = 0, h = 0;
            // For "540x1170" x is 3, giving "540" and "1170". The npos test must come first: npos
            // + 1 wraps to 0, and the second substr would then return the whole text. "540x"
            // leaves an empty height, and "1x2x3" a height of "2x3"; parseNumber refuses both.
            if (cl.error.empty() && (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                                     !parseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384))
                fail("--window needs WIDTHxHEIGHT with both from 64 to 16384, got '" + v + "'");
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--level") {
            const std::string v = value("a level number");
            // 0 is refused because startLevel uses it for "not given".
            if (cl.error.empty() && (!parseNumber(v, cl.startLevel) || cl.startLevel < 1 || cl.startLevel > kMaxLevel))
                fail("--level needs a level number from 1 to " + std::to_string(kMaxLevel) + ", got '" + v + "'");
        } else if (a == "--state-hash") {
            cl.printStateHash = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--levels") {
            const std::string v = value("a number of attempts");
            if (cl.error.empty() && (!parseNumber(v, cl.levels) || cl.levels < 1)) fail("--levels needs a positive whole number, got '" + v + "'");
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--gles") {
            cl.gles = true;
        } else if (a == "--offscreen") {
            cl.offscreen = true;
        } else if (a == "--no-vsync") {
            cl.noVsync = true;
        } else if (a == "--msaa") {
            const std::string v = value("a number of samples");
            // The default of -1 cannot be typed, as it is not among the four accepted counts.
            if (cl.error.empty() && (!parseNumber(v, cl.msaa) || (cl.msaa != 0 && cl.msaa != 2 && cl.msaa != 4 && cl.msaa != 8)))
                fail("--msaa needs 0, 2, 4 or 8 samples, got '" + v + "'");
        } else if (a == "--render-scale") {
            const std::string v = value("a fraction of the screen size");
            double f = 0;
            if (cl.error.empty() && (!parseNumber(v, f) || !(f >= 0.25 && f <= 1.0)))
                fail("--render-scale needs a fraction from 0.25 to 1, got '" + v + "'");
            cl.renderScale = float(f);
        } else if (a == "--screenshot") {
            cl.screenshotPath = value("a PNG file path");
        } else if (a == "--screenshot-at") {
            double s = 0;
            const std::string v = value("a number of seconds");
            // Unlike --seconds, 0 is accepted: the field is optional, so 0 still differs from "not
            // given".
            if (cl.error.empty() && (!parseNumber(v, s) || s < 0)) fail("--screenshot-at needs 0 or more seconds, got '" + v + "'");
            cl.screenshotAt = s;
        } else if (a == "--audio-out") {
            cl.audioOut = value("a WAV file path");
        } else if (a == "--ads") {
            cl.ads = value("advert settings such as fill=0.5,fail-load=0.2");
            std::string why;
            // Parsed here only to check it; the text itself is kept, and main parses it again once
            // the SDK service exists.
            if (cl.error.empty() && !engine::ads::AdFaults::parse(cl.ads, why)) fail("--ads: " + why);
        } else {
            fail("unknown option '" + a + "'");
        }
    }
    if (cl.error.empty() && cl.headless && !cl.screenshotPath.empty())
        cl.error = "--screenshot needs rendering; drop --headless (use --offscreen to render without a window)";
    if (cl.error.empty() && cl.printStateHash && !cl.headless) cl.error = "--state-hash needs --headless (the headless frame loop prints it)";
    if (cl.error.empty() && cl.screenshotAt && cl.screenshotPath.empty()) cl.error = "--screenshot-at needs --screenshot PATH";
    return cl;
}
