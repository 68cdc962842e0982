#pragma once

namespace velquo {

// What a decoder noticed besides the pixels. Damaged: the data was cut short or corrupt, and the
// picture came out as far as it could be decoded (grey where data is missing), not as stored.
struct DecodeNotes {
    bool Damaged = false;
};

}  // namespace velquo
