/*
 * Holds the tables that tie a role code to its caption, driver kind, position and icon, and a
 * layout template to its roles and channel counts. Captions, templates and overlaps are indexed by
 * number, so moving a row changes what that number means; the group tables are searched by
 * content. The lists are filled during static initialization, so static initializers in other
 * source files must not read them.
 */
#include "core/SpeakerRoles.h"

#include <QCoreApplication>

// The Chinese text doubles as the translation key, so rewording an entry loses its translation
// until the catalogue follows. QT_TRANSLATE_NOOP only marks the text for extraction; the lookup
// happens in RoleCaption.
const char *const RoleCaptionSource[RoleCount] = {
    QT_TRANSLATE_NOOP("CH_Map_Button", "空"),       QT_TRANSLATE_NOOP("CH_Map_Button", "前左高频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前左中频"), QT_TRANSLATE_NOOP("CH_Map_Button", "前左低频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前左中高"), QT_TRANSLATE_NOOP("CH_Map_Button", "前左中低"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前左全频"), QT_TRANSLATE_NOOP("CH_Map_Button", "前右高频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前右中频"), QT_TRANSLATE_NOOP("CH_Map_Button", "前右低频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前右中高"), QT_TRANSLATE_NOOP("CH_Map_Button", "前右中低"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前右全频"), QT_TRANSLATE_NOOP("CH_Map_Button", "后左高频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "后左低频"), QT_TRANSLATE_NOOP("CH_Map_Button", "后左全频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "后右高频"), QT_TRANSLATE_NOOP("CH_Map_Button", "后右低频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "后右全频"), QT_TRANSLATE_NOOP("CH_Map_Button", "前中置高频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "前中置"),   QT_TRANSLATE_NOOP("CH_Map_Button", "后中置高频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "左超低"),   QT_TRANSLATE_NOOP("CH_Map_Button", "右超低"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "超低"),     QT_TRANSLATE_NOOP("CH_Map_Button", "后左中频"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "后右中频"), QT_TRANSLATE_NOOP("CH_Map_Button", "左环绕"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "右环绕"),   QT_TRANSLATE_NOOP("CH_Map_Button", "后中置"),
    QT_TRANSLATE_NOOP("CH_Map_Button", "后左中低"), QT_TRANSLATE_NOOP("CH_Map_Button", "后右中低"),
};

QString RoleCaption(int32_t role, const char *context)
{
    // Keeps the array index within 0..31: -1 or 32 gives an empty string.
    if (role < 0 || role >= RoleCount) return QString();
    // A context without a translation of this text gives the Chinese source back.
    return QCoreApplication::translate(context, RoleCaptionSource[role]);
}

const QList<QList<int>> TemplateRoles = {
    {},
    {6, 12},
    {6, 12, 15, 18},
    {6, 12, 15, 18, 24},
    {6, 12, 15, 18, 22, 23},
    {1, 7, 5, 11, 15, 18},
    {1, 7, 5, 11, 15, 18, 24},
    {1, 7, 5, 11, 15, 18, 22, 23},
    {1, 7, 5, 11, 15, 18, 22, 23, 20},
    {1, 7, 5, 11, 15, 18, 20, 24},
    {1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 20, 24},
    {1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 22, 23, 20},
    {1, 7, 2, 8, 3, 9, 15, 18, 20, 24},
    {1, 7, 2, 8, 3, 9, 15, 18, 22, 23, 20},
    {1, 7, 2, 8, 3, 9, 15, 18, 24},
    {1, 7, 2, 8, 3, 9, 15, 18, 22, 23},
    {1, 7, 2, 8, 3, 9, 13, 16, 25, 26, 14, 17, 19, 20, 22, 23},
    {6, 12, 15, 18, 20},
    {6, 12, 15, 18, 22, 23, 20},
    {1, 7, 5, 11, 13, 16, 30, 31, 20, 29, 22, 23},
    {1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 20, 29, 22, 23},
    {1, 7, 2, 8, 3, 9, 13, 16, 25, 26, 14, 17, 20, 29, 22, 23},
    {1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 27, 28, 20, 29, 22, 23},
};

const QList<QList<int>> AUXTemplateRoles = {
    {}, {6, 12}, {6, 12, 15, 18}, {6, 12, 15, 18, 20, 24}, {6, 12, 15, 18, 20, 24, 27, 28},
};

// Must follow TemplateRoles row by row: template 3 has five roles and so takes 6 channels,
// template 8 has nine and takes 10.
const QList<int> HiLevelCHCount = {0,  2,  4,  6,  6,  6, 8, 8,  10, 8,  12, 14,
                                   10, 12, 10, 10, 16, 6, 8, 12, 14, 16, 16};
const QList<int> AUXCHCount = {0, 2, 4, 6, 8};
// A permutation of 0..22 by rising role count: template 17, with five roles, comes at position 3,
// ahead of the six-role templates 4 and 5.
const QList<int> TemplateOrder = {0,  1,  2,  17, 3,  4,  5,  6,  18, 7,  9, 8,
                                  14, 15, 12, 13, 10, 19, 11, 20, 22, 16, 21};

// Roles 1..31 stand in exactly one group each, here and in RolePosGroups; role 0 is in none.
const QList<QList<int>> RoleKindGroups = {
    {6, 12, 15, 18},        // full range
    {19, 21, 1, 7, 13, 16}, // tweeter
    {3, 9, 14, 17},         // woofer
    {2, 8, 25, 26},         // midrange
    {4, 10},                // mid and tweeter
    {5, 11, 30, 31},        // mid and woofer
    {22, 23, 24},           // subwoofer
    {27, 28},               // surround
    {20, 29},               // centre
};

const QList<QList<int>> RolePosGroups = {
    {1, 2, 3, 4, 5, 6},    // front left
    {7, 8, 9, 10, 11, 12}, // front right
    {13, 25, 14, 15, 30},  // rear left
    {16, 26, 17, 18, 31},  // rear right
    {22, 23, 24},          // subwoofers
    {20, 19},              // front centre
    {29, 21},              // rear centre
    {27},                  // left surround
    {28},                  // right surround
};

// Overlap runs both ways: row 4 names 1 and row 1 names 4, so a change goes into both rows. Roles
// 25..31 have no row, and indexing with one would run past the end.
const QList<QList<int>> RoleOverlapList = {
    {0},
    {1, 4, 6},
    {2, 4, 5, 6},
    {3, 5, 6},
    {4, 1, 2, 5, 6},
    {5, 2, 3, 4, 6},
    {6, 1, 2, 3, 4, 5},
    {7, 10, 12},
    {8, 10, 11, 12},
    {9, 11, 12},
    {10, 7, 8, 11, 12},
    {11, 8, 9, 10, 12},
    {12, 7, 8, 9, 10, 11},
    {13, 15},
    {14, 15},
    {15, 13, 14},
    {16, 18},
    {17, 18},
    {18, 16, 17},
    {19, 21},
    {20, 21},
    {21, 19, 20},
    {22, 24},
    {23, 24},
    {24, 22, 23},
};

const QList<QList<int>> RoleIconGroups = {
    {1, 4, 13},  {2, 3, 5, 6, 14, 15, 25, 27, 30},
    {7, 10, 16}, {8, 9, 11, 12, 17, 18, 26, 28, 31},
    {19},        {20},
    {22},        {23},
    {24},        {29},
    {21},
};

// References rather than copies, so both names reach the same list.
const QList<int> &HiLevelTypeCHNum = HiLevelCHCount;
const QList<int> &AUXTypeCHNum = AUXCHCount;
const QList<int> &TypeDisplayOrder = TemplateOrder;
const QList<QList<int>> &SpeakerIconGroups = RoleIconGroups;

namespace {
int GroupOf(const QList<QList<int>> &groups, int32_t role)
{
    for (int g = 0; g < groups.size(); ++g) {
        if (groups[g].contains(role)) return g;
    }
    return -1;
}
} // namespace

// Role 25 gives 3 here and 2 from RolePosGroupOf. Role 0 or a code above 31 gives -1, which a
// caller must rule out before indexing with it.
int RoleKindGroupOf(int32_t role)
{
    return GroupOf(RoleKindGroups, role);
}

int RolePosGroupOf(int32_t role)
{
    return GroupOf(RolePosGroups, role);
}
