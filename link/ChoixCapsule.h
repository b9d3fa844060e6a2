#pragma once
// Which capsule of the table a socket's recognition values name.

class TtableCapsules;

// What the capsule lookup makes of one socket's values: the scan 1..72 with a tolerance of
// ±2 and the family tie-break; every capsule that becomes the choice on the way counts.
struct ChoixCapsule {
    int index = 0;          // before the aliases
    bool avecEF0 = false;   // some choice on the way uses the edge input
    bool radarVu = false;   // some choice on the way was the radar
    bool radarFinal = false; // the last choice is the radar
};

// The values come from the line and the table from a .CAP file: any int is possible in both.
ChoixCapsule ChoisitCapsule(const TtableCapsules &capsules, int recoCapsule, int gammeCapsule);

// Slots the live recognition folds onto the capsule whose role they share.
int AliasCapsule(int index);
