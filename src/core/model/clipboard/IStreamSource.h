// IStreamSource.h: what the object stream writer asks of the text a selection
// is copied from: its local links (link values 0x6F000000 + i) and the objects
// shown under control numbers (tags 0xFF000000 + n). Styles and pictures come
// from the hypertext itself.
#pragma once

namespace quor {

class TUVAoggetto;
class TUVAset;

class IStreamSource {
public:
    virtual ~IStreamSource() = default;
    virtual TUVAset& Document() = 0;
    // The i-th local link of the text, or null.
    virtual TUVAoggetto* LocalLink(int i) = 0;
    // The object shown under control number n, its state up to date; or null.
    virtual TUVAoggetto* ShownObject(int number) = 0;
};

} // namespace quor
