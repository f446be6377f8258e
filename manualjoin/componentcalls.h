#pragma once
// Messages to the editor component whose results must keep their full width.
// QScintilla hands results back as `long`, which on 64-bit Windows holds 32
// bits: too few for a pointer into the text. The component's direct
// function, whose own address comes back whole, returns them whole.
#include <Qsci/qsciscintillabase.h>

#include <cstdint>

namespace corvane {

inline intptr_t callComponent(const QsciScintillaBase &editor, unsigned int message, uintptr_t wParam = 0,
                              intptr_t lParam = 0)
{
    using Direct = intptr_t (*)(void *, unsigned int, uintptr_t, intptr_t);
    const auto direct = reinterpret_cast<Direct>(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDIRECTFUNCTION));
    return direct(editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDIRECTPOINTER), message, wParam, lParam);
}

// The component's bytes from `start`, `length` of them, in one piece.
inline const char *componentBytes(const QsciScintillaBase &editor, long start, long length)
{
    return reinterpret_cast<const char *>(
        callComponent(editor, QsciScintillaBase::SCI_GETRANGEPOINTER, uintptr_t(start), length));
}

} // namespace corvane
