#pragma once

// How much the open editor costs when nothing happens: the effect's window shown at a scale (1 unless
// asked) on the display, the message loop run for a while, and the CPU time it took divided by the wall time.
// Then the same with a thread playing music through the processor in real time, for contrast.

namespace nimbet::screenshots
{

// Prints the figures; returns the process exit code.
int measureEditorCpu(double seconds, double scale = 1.0);

} // namespace nimbet::screenshots
