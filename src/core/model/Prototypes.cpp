#include "core/model/Prototypes.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/model/AnsiCase.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/records/AttachedFileRecord.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace quor {

namespace {

namespace fs = std::filesystem;
using records::AttachedFileRecord;

constexpr std::size_t kPrototypeRecordSize = 80;

// The bytes of an attached file: its content, else its unpacked file.
bool FileBytes(TUVAoggetto& file, std::vector<std::uint8_t>& out)
{
    if (ObjectContent* c = file.Content()) {
        const auto* bytes = c->Bytes();
        if (!bytes)
            return false;
        out = *bytes;
        return true;
    }
    if (file.ExternalFile().empty())
        return false;
    std::ifstream in(file.ExternalFile(), std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

TUVAoggetto* LiveFileNamed(TUVAset& doc, const std::string& fileName)
{
    const std::string wanted = AnsiLower(fileName);
    for (const auto& obj : doc.List(genLink))
        if (obj && !obj->IsDeleted() && AnsiLower(obj->GetFileName()) == wanted)
            return obj.get();
    return nullptr;
}

// A file of the source to bring over: where it goes in the list and, for a
// new one, its copy in this document's working folder.
struct PlannedFile {
    std::size_t position;
    TUVAoggetto* existing = nullptr;   // reused
    std::string name;                  // new: the source file's own name
    std::string copy;                  // new: path of the copy
};

void RemoveCopies(const std::vector<PlannedFile>& plan)
{
    for (const auto& p : plan) {
        if (!p.copy.empty()) {
            std::error_code ec;
            fs::remove(fs::path(p.copy), ec);
        }
    }
}

} // namespace

int ImportPrototype(TUVAset& doc, TUVAoggetto& source, TUVAoggetto*& target, bool replace)
{
    const std::string wanted = AnsiUpper(source.GetName());
    TUVAoggetto* found = nullptr;
    for (const auto& obj : doc.List(custom))
        if (obj && !obj->IsDeleted() && AnsiUpper(obj->GetName()) == wanted) {
            found = obj.get();
            break;
        }
    if (found && !replace) {
        target = found;
        return kPrototypeKept;
    }

    // Read the source's list and bring the files over before anything here
    // changes, so that a file that cannot be copied leaves this document as it was.
    const std::vector<std::uint8_t>* content = source.Content() ? source.Content()->Bytes() : nullptr;
    std::vector<ObjectRef> list;
    std::vector<std::uint8_t> rest;
    std::vector<PlannedFile> plan;
    int result = found ? kPrototypeKept : kPrototypeCreated;
    if (content && content->size() > 3) {
        ByteReader in(*content);
        const std::int32_t length = std::max<std::int32_t>(0, *in.I32());
        const std::size_t listBytes = std::min<std::size_t>(static_cast<std::size_t>(length), in.Remaining());
        for (std::size_t i = 0; i < listBytes / 4; ++i)
            list.push_back(*in.I32());
        rest.assign(content->begin() + static_cast<std::ptrdiff_t>(4 + listBytes), content->end());
        TUVAset* sourceDoc = source.Owner();
        result = kPrototypeFilesAdded;
        bool reused = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            TUVAoggetto* file = (sourceDoc && list[i] != 0) ? sourceDoc->GetObjectByRef(list[i]) : nullptr;
            if (!file || file->Kind() != genLink || file->IsDeleted()) {
                list[i] = 0;   // names no attached file: the position stays, empty
                continue;
            }
            PlannedFile p;
            p.position = i;
            p.name = file->GetFileName();
            if (TUVAoggetto* same = LiveFileNamed(doc, p.name)) {
                p.existing = same;
                reused = true;
            } else {
                std::vector<std::uint8_t> bytes;
                p.copy = doc.MakeTempFileName(p.name);
                std::ofstream out;
                if (FileBytes(*file, bytes) && !p.copy.empty())
                    out.open(p.copy, std::ios::binary | std::ios::trunc);
                if (!out) {
                    p.copy.clear();
                    RemoveCopies(plan);
                    return kImportFailed;
                }
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                out.close();
                if (out.fail()) {
                    plan.push_back(std::move(p));
                    RemoveCopies(plan);
                    return kImportFailed;
                }
            }
            plan.push_back(std::move(p));
        }
        if (reused)
            result = kPrototypeFilesReused;
    } else if (content) {
        // Fewer than four bytes hold no list: the target gets an empty one.
        result = kPrototypeFilesAdded;
    }

    if (!content && found) {
        target = found;   // nothing to copy: the prototype of that name stays as it is
        return kPrototypeKept;
    }
    if (!found) {
        auto fresh = TUVAoggetto::CreateCleared(&doc, custom);
        fresh->MarkInUse();
        found = doc.Register(std::move(fresh));
        if (!found) {
            RemoveCopies(plan);
            return kImportFailed;
        }
    }
    target = found;

    if (content) {
        for (auto& p : plan) {
            if (p.existing) {
                list[p.position] = p.existing->GetRef();
                continue;
            }
            auto file = TUVAoggetto::CreateCleared(&doc, genLink);
            file->MarkInUse();
            file->SetExternalFile(p.copy);
            // The file keeps the source's name, not its copy's temporary one.
            file->SetFileName(p.name);
            file->SetSubKind(AttachedFileRecord::kInUse);
            std::error_code ec;
            const auto size = fs::file_size(fs::path(p.copy), ec);
            file->SetI32(AttachedFileRecord::kContentLength,
                         static_cast<std::int32_t>(std::min<std::uintmax_t>(ec ? 0 : size, 0x7FFFFFFF)));
            TUVAoggetto* registered = doc.Register(std::move(file));
            list[p.position] = registered ? registered->GetRef() : 0;
        }
        ByteWriter w;
        w.I32(static_cast<std::int32_t>(4 * list.size()));
        for (ObjectRef r : list)
            w.I32(r);
        w.Bytes(rest);
        target->SetContentBytes(std::move(w.Data()));
    }
    // A new prototype takes the source's properties and record even when the
    // source has no content: left as "New prototype" it would never be found
    // by name again, and each import would add another.
    if (ObjectContent* props = source.Properties()) {
        const auto* bytes = props->Bytes();
        target->SetPropertiesBytes(bytes ? *bytes : std::vector<std::uint8_t>{});
    } else {
        target->FreeProperties();
    }
    RecordImage record;
    source.CopyRecord(record);
    std::copy_n(record.begin(), kPrototypeRecordSize, target->Record().begin());
    if (target->IsDeleted())
        target->MarkInUse();
    doc.SetModified(true);
    return result;
}

void PrototypesUsing(TUVAset& doc, const TUVAoggetto& object, std::vector<TUVAoggetto*>& list)
{
    const ObjectRef ref = object.GetRef();
    for (const auto& obj : doc.List(custom))
        if (obj && !obj->IsDeleted() && obj->IsReferencing(ref) != 0)
            list.push_back(obj.get());
}

} // namespace quor
