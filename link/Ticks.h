#pragma once
// Time-outs counted in 55 ms ticks: a time-out of N ticks started at tick t expires as soon
// as the current tick is past t + N, so it lasts between N and N + 1 ticks.

#include <QtGlobal>

namespace Ticks {
constexpr qint64 DureeTick = 55;
qint64 courant(); // milliseconds since the first call, divided by 55
}

class DelaiTicks {
public:
    explicit DelaiTicks(qint64 nbreTicks) : fin(Ticks::courant() + nbreTicks) {}
    bool expire() const { return Ticks::courant() > fin; }

private:
    qint64 fin;
};
