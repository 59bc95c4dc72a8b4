// The ranges every field of the model may hold: the one table that the
// writers' clamps use and that every path bringing data in (a file, a stored
// reply, a preset recall) checks, so no value reaches the processor that no
// control of the program could have made.
#pragma once

#include "core/DataStruct.h"

#include <QString>
#include <cstdint>

// A channel or system reply as the collector holds it (class, channel or
// system type, item, its data): false when storing it would put a value
// outside its range into the model.
bool ReplyInRange(int cls, int type, int item, const uint8_t *data, int len);

// A whole tuning (head, inputs, outputs) and the system block. On false,
// where names the first field out of range.
bool GroupInRange(const Group_Data &g, QString *where = nullptr);
bool SystemInRange(const SYS_Data &s, QString *where = nullptr);

// The live tuning, the presets, the system block and the link tables, as the
// checks after every action of a test see them. Takes the model lock.
bool ModelInRange(QString *where = nullptr);
