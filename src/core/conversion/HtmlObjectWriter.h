// HtmlObjectWriter.h: the objects that stand in a page's text as HTML elements
// of their own: images (with their image maps and roll-over pictures), form
// fields and floating frames, buttons, multimedia and the instances of custom
// objects (their prototype's template); and what every writer of objects
// shares: extra HTML with its "!Ref" references resolved, the pictures and
// files an object uses (the resources), and the target part of links.
//
// The writer keeps no state of its own between objects: what an object uses
// (resources, frame documents, roll-over pictures, scripts) goes into the file
// context, and what it needs of the text around it (the link open there, the
// forms begun so far) is handed in by the body writer.
#pragma once

#include "core/conversion/HtmlFileContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

class TUVAoggetto;
class TUVAset;
class TUVAtesto;
class TUVAtoHtml;

class HtmlObjectWriter {
public:
    // The start tag of the link open in the text around an object, ended by
    // " >"; an empty function when no link is open.
    using OpenLinkTag = std::function<std::string()>;

    HtmlObjectWriter(TUVAtoHtml& converter, HtmlFileContext& context);

    // --- objects ---
    // An image placement: its image map, the link that swaps in its roll-over
    // picture (the open link again, or else a link to `ownPage`), the IMG tag.
    void Image(std::string& out, TUVAoggetto& placement, TUVAtesto* ownPage, const OpenLinkTag& openLink);
    // A form field (kind 20); sub-kind 18 is a floating frame.
    void FormInput(std::string& out, TUVAoggetto& field);
    // A button; a reset button with a picture resets form `formCount` - 1.
    void Button(std::string& out, TUVAoggetto& button, int formCount);
    // Sounds, videos, embedded programs and custom-object instances.
    void Multimedia(std::string& out, TUVAoggetto& media);

    // --- shared ---
    // Appends extra HTML with its "!Ref" references resolved. `multimedia`
    // supplies the "!RefX:"/"!RefY:" sizes (null elsewhere).
    void AppendExtraHtml(std::string& out, std::string_view text, TUVAoggetto* multimedia);
    // "HREF=..." of an A or AREA tag leading to `target`; a special link gives
    // its own part followed by its extra HTML.
    std::string LinkTargetPart(TUVAoggetto& target);
    // The file name of `object` as the file being written refers to it, made
    // ready for an attribute value.
    std::string FileAttribute(TUVAoggetto& object);
    // A picture or attached file joins the resources (a placement stands for its picture).
    void AddResource(TUVAoggetto* object);
    // A live picture named by an i32 field: a bare index of a picture, or an
    // ObjectRef of a picture or picture placement; null for anything else.
    TUVAoggetto* Picture(std::int32_t value);

private:
    using NamedValues = std::vector<std::pair<std::string, std::string>>;

    void FloatingFrame(std::string& out, TUVAoggetto& field);
    void PrototypeHtml(std::string& out, TUVAoggetto& instance);
    std::string PropertyValue(const NamedValues& types, const NamedValues& values, const std::string& name);
    std::string ButtonClickPart(TUVAoggetto& target);
    // `value` followed by "%" when the multimedia object's sizes are in percent.
    static std::string SizeWithUnit(TUVAoggetto& media, int value);

    TUVAtoHtml& m_conv;
    HtmlFileContext& m_ctx;
    TUVAset* m_doc = nullptr;
};

} // namespace quor
