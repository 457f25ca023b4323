#pragma once

namespace mv::app {

// The window program from start to exit: the switches, the hand-over to a running copy, the
// profile, browsers, language and skin, the first database, the first-run actions, the message loop,
// and the saves at the end.
class MarkvaultApp {
public:
    static int run(int argc, char** argv);
};

} // namespace mv::app
