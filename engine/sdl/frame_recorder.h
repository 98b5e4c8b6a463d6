#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// Per-frame costs for the benchmark (--frame-times): the CPU time of the frame's update and of
// its drawing (building the draw list, drawing, presenting), measured on the main thread, and
// the time at which the frame ended on the monotonic clock, so that a parent process can tell
// how long the program took to show its first frame. Kept in memory, written once at the end.
class FrameRecorder {
  public:
    struct Frame {
        uint64_t endNs = 0;    // CLOCK_MONOTONIC when the frame (and its present) was over
        uint64_t updateNs = 0; // thread CPU time
        uint64_t drawNs = 0;   // thread CPU time; 0 when the frame was not drawn
        bool drawn = false;
    };

    static uint64_t threadCpuNs();
    static uint64_t monotonicNs();

    void add(const Frame& frame) { frames_.push_back(frame); }
    const std::vector<Frame>& frames() const { return frames_; }
    // One line per frame ("frame end_ns update_ns draw_ns drawn"), then "# texture_bytes N".
    // Returns "" or what went wrong.
    std::string write(const std::string& path, uint64_t textureBytes) const;

  private:
    std::vector<Frame> frames_;
};

} // namespace engine::sdl
