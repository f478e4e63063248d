// libFuzzer target: the archive reader on arbitrary bytes, its round trip, and its JSON syntax
// against nlohmann-json's.
#include "transfer/ArchiveCoding.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/JsonReader.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

using namespace DataTransferService;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool acceptedBySkipping(std::string_view text)
{
    try {
        JsonReader reader(text);
        reader.skipValue();
        reader.expectEnd();
        return true;
    } catch (const ArchiveCodingError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The pull reader accepts exactly the JSON texts that a reference parser accepts. That one
    // takes a NUL byte as the end of its input; a NUL can stand nowhere in JSON text.
    if (text.find('\0') == std::string_view::npos)
        check(acceptedBySkipping(text) == nlohmann::json::accept(text.begin(), text.end()));
    else
        check(!acceptedBySkipping(text));

    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(size));
    Archive archive;
    try {
        archive = decodeJSON(bytes);
    } catch (const ArchiveCodingError&) {
        return 0;
    }
    // Whatever is read can be written, and reads back as the same archive and the same bytes.
    const QByteArray written = encodeArchive(archive);
    const Archive again = decodeJSON(written);
    check(again == archive);
    check(encodeArchive(again) == written);
    return 0;
}
