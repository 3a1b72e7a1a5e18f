#pragma once

// How much the open editor costs when nothing happens: the effect's window shown at scale 1 on the
// display, the message loop run for a while, and the CPU time it took divided by the wall time.
// Then the same with a thread playing music through the processor in real time, for contrast.

namespace nimbet::screenshots
{

// Prints the figures; returns the process exit code.
int measureEditorCpu(double seconds);

} // namespace nimbet::screenshots
