#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace orv {

// A stream buffer that copies everything written to a stream into a capture
// stream while the text still reaches the stream's own buffer. Installs itself
// in the stream on construction and gives the stream its buffer back on
// destruction. Text passes on at every flush of the stream and whenever the
// buffer is full. Takes no lock: callers serialise writers (the console mutex).
template <class Char, class Traits = std::char_traits<Char>>
class copy_streambuf : public std::basic_streambuf<Char, Traits>
{
public:
    using stream_type = std::basic_ostream<Char, Traits>;
    using int_type = typename Traits::int_type;

    copy_streambuf(stream_type& stream, stream_type& capture)
        : previous(stream.rdbuf())
        , stream(stream)
        , capture(capture)
    {
        stream.rdbuf(this);
        reset_put_area();
    }

    ~copy_streambuf() override
    {
        pass_on(Traits::eof());
        stream.rdbuf(previous);
    }

    copy_streambuf(const copy_streambuf&) = delete;
    copy_streambuf& operator=(const copy_streambuf&) = delete;

protected:
    int sync() override
    {
        return Traits::eq_int_type(pass_on(Traits::eof()), Traits::eof()) ? -1 : 0;
    }

    int_type overflow(int_type ch) override { return pass_on(ch); }

private:
    static constexpr std::size_t put_area_size = 1022;

    void reset_put_area() { this->setp(buffer.data(), buffer.data() + put_area_size); }

    // Moves the pending text (and ch, unless it is end-of-file) to the capture
    // and to the previous buffer. Returns ch, or a non-eof value for eof.
    int_type pass_on(int_type ch)
    {
        Char* end = this->pptr();
        if (!Traits::eq_int_type(ch, Traits::eof()))
            *end++ = Traits::to_char_type(ch);
        const std::streamsize size = end - this->pbase();
        reset_put_area();
        if (size > 0) {
            capture.write(this->pbase(), size);
            if (previous)
                previous->sputn(this->pbase(), size);
        }
        if (previous)
            previous->pubsync();
        return Traits::eq_int_type(ch, Traits::eof()) ? Traits::not_eof(ch) : ch;
    }

    // One place more than the put area, for the character that overflows it.
    std::array<Char, put_area_size + 2> buffer{};
    std::basic_streambuf<Char, Traits>* previous;
    stream_type& stream;
    stream_type& capture;
};

} // namespace orv
