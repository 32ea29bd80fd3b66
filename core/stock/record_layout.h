#pragma once

#include "store/text_field.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// A fixed-size record of text fields, each a member of T: the layout that Move.db and Income.db share.
template <typename T, size_t N> class RecordLayout
{
public:
    struct Field
    {
        int offset;
        int width;
        QString T::*text;
    };

    constexpr RecordLayout(int recordSize, const std::array<Field, N>& fields)
        : m_recordSize(recordSize), m_fields(fields)
    {
    }

    // Whether the fields follow one another and fill the record.
    constexpr bool packed() const
    {
        int offset = 0;
        for (const Field& f : m_fields) {
            if (f.offset != offset)
                return false;
            offset += f.width;
        }
        return offset == m_recordSize;
    }

    QByteArray encode(const T& value) const
    {
        QByteArray bytes(m_recordSize, '\0');
        for (const Field& f : m_fields)
            textfield::write(bytes.data() + f.offset, f.width, value.*f.text);
        return bytes;
    }

    T decode(const char* record) const
    {
        T value;
        for (const Field& f : m_fields)
            value.*f.text = textfield::read(record + f.offset, f.width);
        return value;
    }

    QByteArray encodeAll(const std::vector<T>& values) const
    {
        QByteArray bytes;
        bytes.reserve(qsizetype(values.size()) * m_recordSize);
        for (const T& value : values)
            bytes += encode(value);
        return bytes;
    }

    // Every whole record; a torn one at the end is left out.
    std::vector<T> decodeAll(const QByteArray& records) const
    {
        std::vector<T> values;
        for (qsizetype p = 0; p + m_recordSize <= records.size(); p += m_recordSize)
            values.push_back(decode(records.constData() + p));
        return values;
    }

    // The characters a field holds, or 0 for a member that is not a field.
    int chars(QString T::*text) const
    {
        for (const Field& f : m_fields)
            if (f.text == text)
                return f.width - 1;
        return 0;
    }

private:
    int m_recordSize;
    std::array<Field, N> m_fields;
};
