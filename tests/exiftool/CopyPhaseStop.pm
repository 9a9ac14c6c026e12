# Loaded into the real ExifTool by tests (PERL5OPT="-I<this folder> -MCopyPhaseStop")
# to end the child at a chosen moment of a write:
#   COPY_PHASE_STOP_AT   "opening": the file for the new version is about to be made;
#                        "created": the file for the new version is made, still empty;
#                        "finished": the write is done, the answer not yet given
#                        (the new version is complete and closed or, when ExifTool
#                        writes in place, copied over the photo and removed).
#   COPY_PHASE_STOP_HOW  "kill" (SIGKILL) or "stop" (SIGSTOP: the child hangs).
#   COPY_PHASE_STOP_FLAG a file made just before; a child that finds it goes on,
#                        so a write sent again runs through.
#   COPY_PHASE_STOP_PASS how many writes pass the moment before the one that
#                        stops there (0 unless set).
package CopyPhaseStop;
use strict;
use warnings;
use Symbol qw(qualify_to_ref);

my $at   = $ENV{COPY_PHASE_STOP_AT} // '';
my $how  = $ENV{COPY_PHASE_STOP_HOW} // 'kill';
my $flag = $ENV{COPY_PHASE_STOP_FLAG} // '';
my $pass = $ENV{COPY_PHASE_STOP_PASS} // 0;
my $in_place_temporary = qr/_exiftool_tmp$/;

sub is_output_handle {
    my ($handle) = @_;
    return ref($handle) && eval { *{$handle}{NAME} eq 'EXIFTOOL_OUTFILE' };
}

# The name of the file open as $handle.
sub name_of {
    my ($handle) = @_;
    my $number = fileno($handle);
    return defined $number ? (readlink("/proc/$$/fd/$number") // '') : '';
}

sub stop_here {
    my ($moment) = @_;
    return if $at ne $moment or $flag eq '' or -e $flag;
    return if $pass-- > 0;
    my $made;
    close($made) if open($made, '>', $flag);
    kill($how eq 'stop' ? 'STOP' : 'KILL', $$);
}

BEGIN {
    require Image::ExifTool;
    my $open = \&Image::ExifTool::Open;
    no warnings 'redefine';
    *Image::ExifTool::Open = sub {
        my (undef, undef, $file, $mode) = @_;
        stop_here('opening') if defined $mode and $mode eq '>' and $file !~ $in_place_temporary;
        goto &$open;
    };
    *CORE::GLOBAL::binmode = sub (*;$) {
        my $handle = qualify_to_ref(shift, scalar caller);
        stop_here('created') if is_output_handle($handle);
        return @_ ? CORE::binmode($handle, $_[0]) : CORE::binmode($handle);
    };
    *CORE::GLOBAL::close = sub (;*) {
        return CORE::close() unless @_;
        my $handle = qualify_to_ref(shift, scalar caller);
        my $new_version = is_output_handle($handle) && name_of($handle) !~ $in_place_temporary;
        my $closed = CORE::close($handle);
        stop_here('finished') if $new_version and $closed;
        return $closed;
    };
    *CORE::GLOBAL::unlink = sub (@) {
        my @names = @_ ? @_ : ($_);
        my $count = CORE::unlink(@names);
        stop_here('finished') if grep { /$in_place_temporary/ } @names;
        return $count;
    };
}

1;
