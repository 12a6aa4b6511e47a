#include "CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            const double v = std::stod(text, &used);
            if (used != text.size() || !std::isfinite(v)) return false;
            out = T(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

} // namespace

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
           "  --help                this text\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&](const std::string& message) {
        if (cl.error.empty()) cl.error = message;
    };
    for (std::size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                fail("option " + a + " needs " + what);
                return {};
            }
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
            if (cl.error.empty() && !parseNumber(v, cl.seed)) fail("--seed needs a whole number from 0 to 4294967295, got '" + v + "'");
            cl.seedGiven = true;
        } else if (a == "--prefs") {
            cl.prefsPath = value("a file path");
        } else if (a == "--assets") {
            cl.assetRoot = value("a folder");
        } else {
            fail("unknown option '" + a + "'");
        }
    }
    return cl;
}
