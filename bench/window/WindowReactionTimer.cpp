// The time from a click or key in a real window to its last screen change, as a user meets it.
//
// Sends each action through the X server's test extension, then follows the server's damage
// reports until the screen stays still for a quiet period. Also reads the CPU time the given
// process's window thread spent meanwhile. Under Xvfb with a window manager this times the same
// path a person's click takes: event delivery, the program's work, its paint, the server's copy.
//
//   window-reaction-timer [--pid PID] [--quiet MS] [--timeout MS] ACTION...
//   ACTION: click X Y | key KEYS (e.g. Return, ctrl+f, Escape) | type TEXT | wait MS
//
// Prints one line per action (wait excepted): its name, the last change in ms, the first change
// in ms, the number of changes and the window thread's CPU in ms.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nanoseconds the thread has run, from the scheduler's own account (finer than the tick counts).
std::optional<long long> threadCpuNs(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    if (!(in >> ns))
        return std::nullopt;
    return ns;
}

struct Options {
    int pid = 0;
    int quietMs = 250;
    int timeoutMs = 5000;
};

class Session
{
public:
    explicit Session(const Options& options)
        : m_options(options)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            std::fprintf(stderr, "window-reaction-timer: no X display\n");
            std::exit(2);
        }
        int error = 0;
        int testEvent = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)
            || !XTestQueryExtension(m_display, &testEvent, &error, &major, &minor)) {
            std::fprintf(stderr, "window-reaction-timer: the server lacks DAMAGE or XTEST\n");
            std::exit(2);
        }
        // Without a compositor every window draws into the screen: the root's damage sees them
        // all, dialogs and menus included.
        m_damage = XDamageCreate(m_display, DefaultRootWindow(m_display), XDamageReportRawRectangles);
        XSync(m_display, False);
        drain();
    }

    ~Session()
    {
        XDamageDestroy(m_display, m_damage);
        XCloseDisplay(m_display);
    }

    void click(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
        measure("click " + std::to_string(x) + " " + std::to_string(y), [&] {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        });
    }

    void key(const std::string& keys)
    {
        std::vector<KeyCode> codes;
        std::size_t start = 0;
        while (start <= keys.size()) {
            std::size_t plus = keys.find('+', start + 1);
            if (plus == std::string::npos)
                plus = keys.size();
            std::string name = keys.substr(start, plus - start);
            if (name == "ctrl")
                name = "Control_L";
            else if (name == "shift")
                name = "Shift_L";
            else if (name == "alt")
                name = "Alt_L";
            const KeySym sym = XStringToKeysym(name.c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
            if (!code) {
                std::fprintf(stderr, "window-reaction-timer: unknown key %s\n", name.c_str());
                std::exit(2);
            }
            codes.push_back(code);
            start = plus + 1;
        }
        measure("key " + keys, [&] { press(codes); });
    }

    void type(const std::string& text)
    {
        for (const char c : text) {
            const KeySym sym = static_cast<unsigned char>(c);
            const KeyCode code = XKeysymToKeycode(m_display, sym);
            if (!code) {
                std::fprintf(stderr, "window-reaction-timer: cannot type '%c'\n", c);
                std::exit(2);
            }
            std::vector<KeyCode> codes;
            if (firstKeysym(code) != sym)
                codes.push_back(XKeysymToKeycode(m_display, XK_Shift_L));
            codes.push_back(code);
            measure(std::string("type ") + c, [&] { press(codes); });
        }
    }

    void wait(int ms)
    {
        const Clock::time_point start = Clock::now();
        while (msSince(start) < ms)
            waitForEvents(ms - static_cast<int>(msSince(start)));
        drain();
    }

private:
    KeySym firstKeysym(KeyCode code)
    {
        int perCode = 0;
        KeySym* syms = XGetKeyboardMapping(m_display, code, 1, &perCode);
        const KeySym first = perCode > 0 ? syms[0] : NoSymbol;
        XFree(syms);
        return first;
    }

    void press(const std::vector<KeyCode>& codes)
    {
        for (const KeyCode code : codes)
            XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    }

    template <class Act> void measure(const std::string& name, Act act)
    {
        drain();
        const std::optional<long long> cpuBefore = threadCpuNs(m_options.pid);
        act();
        XSync(m_display, False);
        const Clock::time_point start = Clock::now();
        std::optional<double> first;
        double last = 0;
        int changes = 0;
        for (;;) {
            const double now = msSince(start);
            if (now >= m_options.timeoutMs)
                break;
            if (first && now - last >= m_options.quietMs)
                break;
            const int budget = first ? m_options.quietMs - static_cast<int>(now - last)
                                     : m_options.timeoutMs - static_cast<int>(now);
            if (waitForEvents(std::max(1, budget)) > 0) {
                const double at = msSince(start);
                if (!first)
                    first = at;
                last = at;
                ++changes;
            }
        }
        const std::optional<long long> cpuAfter = threadCpuNs(m_options.pid);
        const double cpuMs = cpuBefore && cpuAfter ? (*cpuAfter - *cpuBefore) / 1e6 : -1;
        if (first)
            std::printf("%-24s last %8.1f ms  first %8.1f ms  changes %4d  window-thread-cpu %7.1f ms\n", name.c_str(),
                last, *first, changes, cpuMs);
        else
            std::printf(
                "%-24s no change within %d ms  window-thread-cpu %7.1f ms\n", name.c_str(), m_options.timeoutMs, cpuMs);
        std::fflush(stdout);
    }

    // Waits up to ms for events; returns how many damage reports arrived.
    int waitForEvents(int ms)
    {
        if (!XPending(m_display)) {
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&fd, 1, ms);
        }
        int damage = 0;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_damageEvent + XDamageNotify)
                ++damage;
        }
        return damage;
    }

    void drain()
    {
        XSync(m_display, False);
        waitForEvents(0);
    }

    Options m_options;
    Display* m_display = nullptr;
    Damage m_damage = 0;
    int m_damageEvent = 0;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr,
        "usage: window-reaction-timer [--pid PID] [--quiet MS] [--timeout MS] ACTION...\n"
        "  ACTION: click X Y | key KEYS | type TEXT | wait MS\n");
    std::exit(2);
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc)
            usage();
        const int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--pid"))
            options.pid = value;
        else if (!std::strcmp(argv[i], "--quiet"))
            options.quietMs = value;
        else if (!std::strcmp(argv[i], "--timeout"))
            options.timeoutMs = value;
        else
            usage();
    }
    if (i >= argc)
        usage();
    Session session(options);
    while (i < argc) {
        const std::string action = argv[i++];
        auto next = [&] {
            if (i >= argc)
                usage();
            return std::string(argv[i++]);
        };
        if (action == "click") {
            const int x = std::atoi(next().c_str());
            const int y = std::atoi(next().c_str());
            session.click(x, y);
        } else if (action == "key") {
            session.key(next());
        } else if (action == "type") {
            session.type(next());
        } else if (action == "wait") {
            session.wait(std::atoi(next().c_str()));
        } else {
            usage();
        }
    }
    return 0;
}
