#include "FileCommands.h"

#include "CommandLineMessages.h"
#include "JsonWriter.h"

#include "core/base/Cp1252.h"
#include "core/composition/objects/ClickAreas.h"
#include "core/model/file/BackingFile.h"
#include "core/model/HeaderLayout.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/model/TZuPropLoader.h"
#include "core/model/WrapperBlock.h"
#include "core/model/file/UvaFileReader.h"
#include "core/model/records/TableRecord.h"

#include <cstdio>
#include <sys/stat.h>

namespace quor::app {

namespace {

int Usage(const char* text)
{
    std::fprintf(stderr, "Usage: quor %s\n", text);
    return 2;
}

// Saves without the windows' retry questions; a failure prints what failed
// with the system's reason, or the document's error lines when the trouble was
// not the target file (an embedded file that could not be read).
bool Save(TUVAset& doc, const std::string& file)
{
    doc.AskToRetryWrites = false;
    if (doc.SaveToFile(file, 2))
        return true;
    const FileError& error = doc.LastSaveError();
    if (error.Failed()) {
        std::fprintf(stderr, "quor: cannot write %s: %s\n", file.c_str(), error.reason.c_str());
        return false;
    }
    for (const auto& line : doc.Errors())
        std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(line).c_str());
    return false;
}

void DumpHeader(JsonWriter& json, const HeaderBytes& h)
{
    using namespace header;
    auto text = [&json](const char* key, const std::string& v) {
        json.Key(key);
        json.String(Cp1252ToUtf8(v));
    };
    auto number = [&json](const char* key, std::int64_t v) {
        json.Key(key);
        json.Int(v);
    };
    json.BeginObject();
    text("magic", GetMagic(h));
    text("title", Title(h));
    text("info", GetInformation(h));
    number("pageTree", PageTreeObject(h));
    text("exportPrefix", ExportPrefix(h));
    text("password", Password(h));
    text("company", Company(h));
    text("rights", Rights(h));
    text("authors", Authors(h));
    number("lastKind", LastKind(h));
    number("version", Version(h));
    number("readOnly", ReadOnly(h));
    number("contentsPage", ContentsPage(h));
    number("coverPage", CoverPage(h));
    number("revision", Revision(h));
    number("contentsButton", ContentsButton(h));
    number("searchButton", SearchButton(h));
    number("helpButton", HelpButton(h));
    number("noCoverButton", NoCoverButton(h));
    number("noButtons", NoButtons(h));
    text("fixedFont", FixedFont(h));
    text("propFont", ProportionalFont(h));
    number("pixelsPerInch", PixelsPerInch(h));
    number("globalHeader", GlobalHeaderPage(h));
    number("globalFooter", GlobalFooterPage(h));
    number("customTree", CustomTreeObject(h));
    number("pageColor", BackgroundColour(h));
    number("pageImage", BackgroundImage(h));
    number("language", Language(h));
    number("textColor", TextColour(h));
    number("linkColor", LinkColour(h));
    number("visitedColor", VisitedLinkColour(h));
    json.EndObject();
}

// The kind table as the file stores it (empty for an empty file).
void DumpKinds(JsonWriter& json, const std::string& file)
{
    json.BeginArray();
    if (auto source = BackingFile::Open(file)) {
        UvaFileReader reader(source);
        if (reader.ReadLayout() == UvaReadStatus::Ok) {
            int kind = 0;
            for (const auto& entry : reader.Layout().kinds) {
                json.BeginObject();
                json.Key("kind");
                json.Int(kind++);
                json.Key("count");
                json.Int(entry.count);
                json.Key("recordSize");
                json.Int(entry.recordSize);
                json.EndObject();
            }
        }
    }
    json.EndArray();
}

// A picture placement: its shown size and its click areas, back to front.
void DumpPlacement(JsonWriter& json, const TUVAoggetto& placement)
{
    json.Key("shownWidth");
    json.Int(placement.I16(19));
    json.Key("shownHeight");
    json.Int(placement.I16(21));
    json.Key("areas");
    json.BeginArray();
    for (const ClickArea& a : ReadClickAreas(placement)) {
        json.BeginObject();
        json.Key("link");
        json.Int(a.link);
        json.Key("left");
        json.Int(a.left);
        json.Key("top");
        json.Int(a.top);
        json.Key("width");
        json.Int(a.width);
        json.Key("height");
        json.Int(a.height);
        json.EndObject();
    }
    json.EndArray();
}

// Kinds whose properties block holds extra HTML (a prototype's: its template).
bool HoldsWrapperText(int kind)
{
    switch (kind) {
    case tabellaHtml: case speclink: case custom: case immagineNew:
    case inputStat: case inputDin: case bottoneCGI: case inizioForm: case multiMedia:
        return true;
    default:
        return false;
    }
}

// A prototype's reference list and declared properties, an instance's values,
// and the extra HTML of the objects that carry one.
void DumpCustomProperties(JsonWriter& json, TUVAoggetto& obj)
{
    const std::vector<std::uint8_t>* content = obj.Content() ? obj.Content()->Bytes() : nullptr;
    if (obj.Kind() == custom && content) {
        json.Key("references");
        json.BeginArray();
        for (std::int32_t ref : TZuPropLoader::ReferenceListOf(*content))
            json.Int(ref);
        json.EndArray();
        TZuPropLoader props;
        props.LoadDefinitions(TZuPropLoader::DefinitionsOf(*content));
        json.Key("definitions");
        json.BeginArray();
        for (const auto& p : props.Properties()) {
            json.BeginObject();
            json.Key("name");
            json.String(Cp1252ToUtf8(p.name));
            json.Key("type");
            json.Int(p.type);
            json.EndObject();
        }
        json.EndArray();
    }
    if (obj.Kind() == multiMedia && obj.SubKind() == 6 && content) {
        json.Key("values");
        json.BeginArray();
        for (const auto& [name, value] : TZuPropLoader::Pairs(*content)) {
            json.BeginObject();
            json.Key("name");
            json.String(Cp1252ToUtf8(name));
            json.Key("value");
            json.String(Cp1252ToUtf8(value));
            json.EndObject();
        }
        json.EndArray();
    }
    if (HoldsWrapperText(obj.Kind()) && obj.Properties()) {
        json.Key("wrapperText");
        json.String(Cp1252ToUtf8(WrapperBlock::TextOf(obj)));
    }
}

void DumpObject(JsonWriter& json, TUVAoggetto& obj)
{
    json.BeginObject();
    json.Key("kind");
    json.Int(obj.Kind());
    json.Key("index");
    json.Int(obj.Index());
    json.Key("deleted");
    json.Bool(obj.IsDeleted());
    json.Key("subKind");
    json.Int(obj.SubKind());
    json.Key("name");
    json.String(Cp1252ToUtf8(obj.GetName()));
    json.Key("revision");
    json.Int(obj.GetRevision());
    json.Key("contentLength");
    json.Int(obj.Content() ? static_cast<std::int64_t>(obj.Content()->Size()) : 0);
    json.Key("propertiesLength");
    json.Int(obj.Properties() ? static_cast<std::int64_t>(obj.Properties()->Size()) : 0);
    if (obj.Kind() == tabellaHtml) {
        json.Key("rows");
        json.Int(obj.U8(records::TableRecord::kRows));
        json.Key("columns");
        json.Int(obj.U8(records::TableRecord::kColumns));
    }
    if (obj.Kind() == testoHtml) {
        auto& page = static_cast<TUVAtesto&>(obj);
        UpgradeLegacyPageText(page);
        std::string text = page.Text();
        // The text ends with a NUL terminator, which is not part of the markup.
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        json.Key("text");
        json.String(Cp1252ToUtf8(text));
    }
    if (obj.Kind() == immagineNew)
        DumpPlacement(json, obj);
    DumpCustomProperties(json, obj);
    json.EndObject();
}

} // namespace

bool SaveForCommand(TUVAset& doc, const std::string& file)
{
    return Save(doc, file);
}

bool LoadForCommand(TUVAset& doc, const std::string& file, bool answerYes, DamagedFile damaged)
{
    // The document's texts are the windows' ("Error reading file:"); a file the
    // system would not open is said here in the command line's words.
    RecordingMessages heard;
    IMessages& messages = doc.Messages();
    doc.SetMessages(&heard);
    const LoadResult result = doc.LoadFromFile(file);
    doc.SetMessages(&messages);
    if (result.fileError.Failed()) {
        std::fprintf(stderr, "quor: cannot open %s: %s\n", file.c_str(), result.fileError.reason.c_str());
        return false;
    }
    for (const auto& entry : heard.Messages())
        std::fprintf(stderr, "%s\n", CommandLineMessages::OneLine(entry.text).c_str());
    if (!result.Loaded())
        return false;
    if (result.status == LoadStatus::Damaged && damaged == DamagedFile::NeedsYes && !answerYes) {
        std::fprintf(stderr, "quor: %s is damaged: nothing written (--yes writes what could be read)\n",
                     file.c_str());
        return false;
    }
    return true;
}

int RunNew(const std::vector<std::string>& args, bool answerYes)
{
    if (args.size() != 1)
        return Usage("new FILE.uva");
    // A new hypertext never replaces one silently.
    struct stat st {};
    if (!answerYes && ::lstat(args[0].c_str(), &st) == 0) {
        std::fprintf(stderr, "quor: %s exists: nothing written (--yes replaces it)\n", args[0].c_str());
        return 1;
    }
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    return Save(doc, args[0]) ? 0 : 1;
}

int RunDump(const std::vector<std::string>& args, bool answerYes)
{
    if (args.size() != 1)
        return Usage("dump FILE.uva");
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!LoadForCommand(doc, args[0], answerYes, DamagedFile::Goes))
        return 1;

    JsonWriter json;
    json.BeginObject();
    json.Key("header");
    DumpHeader(json, doc.Header());
    json.Key("kinds");
    DumpKinds(json, args[0]);
    json.Key("objects");
    json.BeginArray();
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (const auto& obj : doc.List(kind)) {
            if (obj)
                DumpObject(json, *obj);
        }
    }
    json.EndArray();
    json.EndObject();
    std::fwrite(json.Text().data(), 1, json.Text().size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunResave(const std::vector<std::string>& args, bool answerYes)
{
    if (args.size() != 2)
        return Usage("resave IN.uva OUT.uva");
    CommandLineMessages messages(answerYes);
    TUVAset doc;
    doc.SetMessages(&messages);
    if (!LoadForCommand(doc, args[0], answerYes, DamagedFile::NeedsYes))
        return 1;
    return Save(doc, args[1]) ? 0 : 1;
}

} // namespace quor::app
