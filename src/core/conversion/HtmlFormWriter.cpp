// HtmlFormWriter.cpp: FORM elements of a body pass.
#include "core/conversion/HtmlFormWriter.h"

#include "core/conversion/HtmlObjectWriter.h"
#include "core/conversion/HtmlText.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/records/FormStartRecord.h"

namespace quor {

// Writes the FORM tag in front of the paragraph that holds the marker. The text from the last
// "<DIV" back to `levelStart` is cut off, the tag is written, and the cut text is put back after
// it. If there is no "<DIV" after `levelStart`, the cut starts at `levelStart`. For example, a
// cell whose text so far ends in "<DIV>abc" becomes "<FORM …>\r\n<DIV>abc".
void HtmlFormWriter::FormStart(std::string& out, TUVAoggetto& marker, std::size_t levelStart, std::size_t depth)
{
    using records::ConstFormStartRecord;
    const ConstFormStartRecord rec(marker.Record().data());
    std::size_t from = out.rfind("<DIV");
    if (from == std::string::npos || from < levelStart)
        from = levelStart;
    const std::string moved = out.substr(from);
    out.resize(from);
    // A form before this one in the same cell (or outside tables) ends here.
    if (!m_open.empty() && m_open.back() == depth) {
        out += "</FORM>";
        m_open.pop_back();
    }
    out += "<FORM ";
    const int method = marker.SubKind();
    // A method code other than GET, POST or mail gets no METHOD or ACTION attribute. Only the
    // extra HTML is written for it.
    if (method == ConstFormStartRecord::kGet || method == ConstFormStartRecord::kPost) {
        out += "TARGET=_top METHOD=" + std::string(method == ConstFormStartRecord::kGet ? "GET" : "POST") +
               " ACTION=\"" + html::EscapeAttribute(rec.Action()) + "\" ";
        if (rec.WriteEncoding() && !rec.Encoding().empty())
            out += " ENCTYPE=\"" + html::EscapeAttribute(rec.Encoding()) + "\" ";
    } else if (method == ConstFormStartRecord::kMail) {
        // A mail form is posted: the method is written as an attribute.
        out += "METHOD=POST ACTION=\"mailto:" + html::EscapeAttribute(rec.Action()) + "\" ENCTYPE=\"text/plain\" ";
    }
    out += " ";
    // No multimedia object is passed, so "!RefX:" and "!RefY:" references in the marker's
    // attributes write nothing.
    m_objects.AppendExtraHtml(out, marker.AttributeText(), nullptr);
    out += ">\r\n";
    out += moved;
    ++m_count;
    // The depth is recorded so that CloseForms, or the next marker at the same depth, can close
    // this form.
    m_open.push_back(depth);
}

// Pops from the back while the depth is at least `depth` and stops at the first shallower form.
// For example, with open depths {0,1,1}, CloseForms(1) writes two "</FORM>" and leaves {0}.
void HtmlFormWriter::CloseForms(std::string& out, std::size_t depth)
{
    while (!m_open.empty() && m_open.back() >= depth) {
        out += "</FORM>\r\n";
        m_open.pop_back();
    }
}

} // namespace quor
