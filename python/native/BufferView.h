// A Python object's bytes through the buffer protocol, without a copy: bytes, bytearray,
// memoryview, mmap, array, or anything else that exports a contiguous buffer.
#pragma once

#include <Python.h>

#include <string_view>

namespace parsetta::python {

// Holds the object's buffer for its lifetime, so that the bytes stay put (a bytearray cannot be
// resized, an mmap cannot be closed) while the conversion runs without the GIL. Created and
// destroyed with the GIL held.
class TBufferView {
public:
    // Raises the Python error of the buffer protocol (TypeError for a str or any object without
    // a buffer, BufferError for a buffer that is not contiguous) as nanobind::python_error.
    explicit TBufferView(PyObject* object);
    ~TBufferView();
    TBufferView(const TBufferView&) = delete;
    TBufferView& operator=(const TBufferView&) = delete;

    std::string_view Bytes() const;

private:
    Py_buffer View{};
};

} // namespace parsetta::python
