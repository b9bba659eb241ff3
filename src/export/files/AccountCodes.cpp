/*
 * Computes an account code's level by scanning ten fixed digit groups and keeping the 1-based
 * index of the last group that holds any character other than '0', after trailing blanks are
 * dropped.
 */
#include "export/files/AccountCodes.h"

#include <array>

namespace sigap {

int nivelConta(const QString& balco) {
    struct Group {
        int start; // 0-based
        int length;
    };
    static constexpr std::array<Group, 10> kGroups{{
        {0, 1},
        {1, 1},
        {2, 1},
        {3, 1},
        {4, 1},
        {5, 2},
        {7, 2},
        {9, 2},
        {11, 2},
        {13, 2},
    }};

    qsizetype end = balco.size();
    while (end > 0 && balco.at(end - 1).isSpace())
        --end;
    const QStringView code = QStringView(balco).left(end);

    int level = 0;
    // Example: "3110000000" gives 3, and "1001" gives 4, because a zero group in between does not
    // stop the scan.
    for (int g = 0; g < int(kGroups.size()); ++g) {
        const Group group = kGroups[g];
        for (int i = group.start; i < group.start + group.length && i < code.size(); ++i) {
            if (code[i] != u'0') {
                level = g + 1;
                break;
            }
        }
    }
    return level;
}

} // namespace sigap
