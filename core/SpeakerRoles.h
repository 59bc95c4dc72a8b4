// Speaker roles and layout templates. A role is one byte per channel: 0 none,
// 1..31 a position and driver. The tables are constant from program load on.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

constexpr int RoleCount = 32;        // codes 0..31
constexpr int TemplateCount = 23;    // output / high-level templates 0..22, 0 custom
constexpr int AUXTemplateCount = 5;  // AUX templates 0..4, 0 custom
constexpr int RoleOverlapCount = 25; // roles 0..24 have an overlap list

// Untranslated captions of the role codes; the role button and the delay
// pop-up translate them in their own contexts (see RoleCaption).
extern const char *const RoleCaptionSource[RoleCount];
// Caption of a role translated in the given context; empty for a code above 31.
QString RoleCaption(int32_t role, const char *context);

// Roles of each template in channel order; entry 0 (custom) is empty.
extern const QList<QList<int>> TemplateRoles;    // 23 entries
extern const QList<QList<int>> AUXTemplateRoles; // 5 entries
// High-level channel count of each template: the role count rounded up to whole pairs.
extern const QList<int> HiLevelCHCount; // 23 entries
extern const QList<int> AUXCHCount;     // 5 entries
// Position p of the wizard pages shows template TemplateOrder[p].
extern const QList<int> TemplateOrder; // 23 entries

extern const QList<QList<int>> RoleKindGroups;  // 9 groups of the same driver kind
extern const QList<QList<int>> RolePosGroups;   // 9 groups of the same position
extern const QList<QList<int>> RoleOverlapList; // 25 lists, list r starts with r
extern const QList<QList<int>> RoleIconGroups;  // 11 groups sharing one icon position

// The same tables under the names the set-up pages and the delay dialog use.
extern const QList<int> &HiLevelTypeCHNum;
extern const QList<int> &AUXTypeCHNum;
extern const QList<int> &TypeDisplayOrder;
extern const QList<QList<int>> &SpeakerIconGroups;

// Index of the first group holding role, -1 when none does.
int RoleKindGroupOf(int32_t role);
int RolePosGroupOf(int32_t role);
