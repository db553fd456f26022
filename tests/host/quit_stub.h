// host_quit for the parser and loader tests: instead of ending the process it throws
// the status, and run_to_quit() catches it together with what went to stderr.
#pragma once
#include <gtest/gtest.h>

#include <string>

struct HostQuit {
    int status;
};

struct Outcome {
    bool quit;    // host_quit was called
    int status;   // its status
    std::string err;  // everything written to stderr
};

template <class F>
Outcome run_to_quit(F body) {
    Outcome o{false, 0, ""};
    testing::internal::CaptureStderr();
    try {
        body();
    } catch (const HostQuit &q) {
        o.quit = true;
        o.status = q.status;
    }
    o.err = testing::internal::GetCapturedStderr();
    return o;
}
