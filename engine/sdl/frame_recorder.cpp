/*
 * Reads the system clocks for frame timing and dumps the frames gathered in memory as a text file,
 * with one header line, one line per frame and a closing total.
 */
#include "engine/sdl/frame_recorder.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

namespace engine::sdl {

namespace {

uint64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

uint64_t FrameRecorder::threadCpuNs() {
    return nanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

uint64_t FrameRecorder::monotonicNs() {
    return nanoseconds(CLOCK_MONOTONIC);
}

std::string FrameRecorder::write(const std::string& path, uint64_t textureBytes) const {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) {
        return "--frame-times: cannot write " + path + ": " + std::strerror(errno);
    }
    out << "# frame end_ns update_ns draw_ns drawn\n";
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        // Frames are numbered from 1.
        out << i + 1 << ' ' << f.endNs << ' ' << f.updateNs << ' ' << f.drawNs << ' '
            << (f.drawn ? 1 : 0) << '\n';
    }
    out << "# texture_bytes " << textureBytes << '\n';
    // Closing flushes the buffered text, so a write that fails only then is still caught by the
    // check below.
    out.close();
    if (!out) {
        return "--frame-times: cannot write " + path;
    }
    return "";
}

} // namespace engine::sdl
