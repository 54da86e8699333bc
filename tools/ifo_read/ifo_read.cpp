// ifo_read FILE...: reads each title-set IFO file the way the program's
// windows do (the DVD list's reader, and the player's VOBU map through the
// checked IFO) and prints what it found, or that it was refused. For runs
// over damaged discs (tools/mutate_dvd.sh): it must end, whatever the file.

#include "platform/ifo/checked_ifo.h"
#include "platform/ifo/dvd_navigation.h"
#include "platform/ifo/title_set_reader.h"

#include <QFileInfo>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: ifo_read FILE...\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const std::optional<TitleSet> set = ReadTitleSet(path);
        const QFileInfo file(path);
        const CheckedIfo ifo(file.absolutePath(), TitleSetNumberOfFileName(file.fileName()));
        const size_t groups = VobuStartSectors(ifo.ifo()).size();
        std::printf("%s: %s, %zu picture groups%s%s\n", argv[i],
                    set ? (std::to_string(set->chains.size()) + " program chains").c_str() : "no title set", groups,
                    ifo.fault().empty() ? "" : "; ", ifo.fault().c_str());
    }
    return 0;
}
