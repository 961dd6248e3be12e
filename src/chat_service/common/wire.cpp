/*
 * Puts text, flags and times into bytes and takes them out again, each function choosing its
 * direction by IsReading(). Text is UTF-8 in memory and changes form here. Its length goes first
 * as a uint32.
 */
#include "chat_service/common/wire.h"

#include "platform/base/text.h"

namespace NORV::Chat {

void Wire::Field(bool& value) {
    if (!IsReading()) return m_Writer->Write<uint8_t>(value);
    value = m_Reader->Read<uint8_t>() != 0;
}

void Wire::Field(std::string& text) {
    if (IsReading()) {
        const std::string_view bytes = m_Reader->ReadBytes(m_Reader->Read<uint32_t>() * sizeof(char16_t));
        // The bytes are copied into real char16_t storage because the buffer promises no
        // alignment. "Hi" arrives as length 2 and four bytes.
        std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
        std::ranges::copy(bytes, reinterpret_cast<char*>(units.data()));
        text = ToUtf8(units);
    } else {
        const std::u16string units = ToUtf16(text);
        m_Writer->Write(static_cast<uint32_t>(units.size()));
        m_Writer->WriteBytes({reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)});
    }
}

void Wire::IdText(std::string& text) {
    if (IsReading()) {
        std::u16string units;
        // Unsigned, so that byte 0xE9 widens to 0x00E9; a signed char would give 0xFFE9.
        for (const unsigned char byte : m_Reader->ReadBytes(m_Reader->Read<uint32_t>())) units += byte;
        text = ToUtf8(units);
    } else {
        const std::u16string units = ToUtf16(text);
        m_Writer->Write(static_cast<uint32_t>(units.size()));
        m_Writer->WriteBytes(std::string(units.begin(), units.end()));
    }
}

void Wire::Field(DateTime& time) {
    if (!IsReading()) return m_Writer->Write(time.Ticks());
    time = DateTime(m_Reader->Read<int64_t>());
}

}  // namespace NORV::Chat
