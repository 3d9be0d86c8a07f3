/*
 * Parses the arguments, starts SDL, runs one session and returns its exit code, or 2 for bad
 * arguments and 1 when start-up fails.
 */
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "src/main/session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "krewz: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.headless) {
        // The final 0 keeps a driver already set in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "krewz: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int code = 1;
    {
        // The inner block ends the session's life before SDL_Quit.
        auto session = Session::create(parsed.options);
        if (session) code = session->run();
    }
    SDL_Quit();
    return code;
}
