#pragma once

// The processors this program may run on: those of its affinity mask, which a container or `taskset`
// limits, not all the machine has. At least 1.
unsigned usableProcessors();
