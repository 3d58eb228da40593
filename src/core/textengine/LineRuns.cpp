// LineRuns.cpp: paint runs of a line.
#include "core/textengine/LineRuns.h"

#include "core/textengine/ParagraphMeasurer.h"

#include <algorithm>

namespace quor {

std::vector<TextRun> LineRuns::Of(const TUVAparag& par, const TUVAline& line)
{
    std::vector<TextRun> runs;
    const auto& recs = par.Records();
    // Runs are positioned from the line's indent and alignment offsets onward, and the character
    // range is clamped to the paragraph's length.
    int x = line.indentOffset + line.alignOffset;
    const int end = std::min(line.start + line.count, par.Length());
    for (int i = line.start; i < end; ++i) {
        const TCharRec& r = recs[static_cast<std::size_t>(i)];
        // A record with a run font (runFont >= 0) starts a new run, and so does any change of link
        // value. An object always stands alone in a run of its own.
        const bool startsRun = runs.empty() || r.runFont >= 0 || r.object >= 0 || runs.back().object >= 0 ||
                               r.link != runs.back().link;
        if (startsRun) {
            TextRun run;
            run.start = i;
            run.x = x;
            run.link = r.link;
            run.object = r.object;
            // The font of the run's first character is used for the whole run.
            run.font = ParagraphMeasurer::MeasuringFont(par, i);
            runs.push_back(run);
        }
        ++runs.back().count;
        runs.back().width += r.width;
        x += r.width;
    }
    return runs;
}

} // namespace quor
