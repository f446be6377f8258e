/*
 * Keeps a document's lines together with the settings for writing them back, and a selection held
 * as anchor and caret. Replacing or clearing the lines resets both ends, since old positions could
 * lie outside the new text; appending leaves them alone.
 */
#include "text/textdocument.h"

namespace corvane {

void TextDocument::loadFromFile(const QString &path)
{
    // Reading into a local first means an exception leaves both text_ and the selection untouched.
    TextLines read = readTextLines(readFileBytes(path));
    text_ = std::move(read);
    anchor_ = caret_ = TextPosition{};
}

void TextDocument::saveToFile(const QString &path) const
{
    writeFileBytes(path, encodeTextLines(text_.lines, text_.encoding, text_.lineBreak, text_.codePage));
}

void TextDocument::setLines(const QStringList &lines)
{
    text_.lines = lines;
    anchor_ = caret_ = TextPosition{};
}

void TextDocument::addStrings(const QStringList &lines)
{
    text_.lines += lines;
}

void TextDocument::clear()
{
    text_.lines.clear();
    anchor_ = caret_ = TextPosition{};
}

QString TextDocument::text() const
{
    return text_.lines.join(QStringLiteral("\r\n"));
}

void TextDocument::selectAll()
{
    anchor_ = TextPosition{};
    caret_ = endOfText(text_.lines);
}

QString TextDocument::selText() const
{
    return textBetween(text_.lines, anchor_, caret_);
}

} // namespace corvane
