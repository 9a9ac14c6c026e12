# Loaded into the real ExifTool by tests (PERL5OPT="-I<this folder> -MCopyPhaseStop")
# to end the child at a chosen moment of an in-place write, when ExifTool has
# written its temporary file in full and copies it over the photo:
#   COPY_PHASE_STOP_AT   "opened": the photo is open for writing, nothing written yet;
#                        "copied": every byte has been printed, the last ones still buffered.
#   COPY_PHASE_STOP_HOW  "kill" (SIGKILL), "stop" (SIGSTOP: the child hangs) or, at
#                        "copied", "fail" (the copy fails as on a full disk).
#   COPY_PHASE_STOP_FLAG a file made just before; a child that finds it goes on,
#                        so a write sent again runs through.
package CopyPhaseStop;
use strict;
use warnings;
use Symbol qw(qualify_to_ref);

my $at   = $ENV{COPY_PHASE_STOP_AT} // '';
my $how  = $ENV{COPY_PHASE_STOP_HOW} // 'kill';
my $flag = $ENV{COPY_PHASE_STOP_FLAG} // '';

sub is_photo_handle {
    my ($handle) = @_;
    return ref($handle) && eval { *{$handle}{NAME} eq 'ORIG_FILE' };
}

# True when the operation at $moment is to fail.
sub stop_here {
    my ($moment) = @_;
    return 0 if $at ne $moment or $flag eq '' or -e $flag;
    my $made;
    close($made) if open($made, '>', $flag);
    return 1 if $how eq 'fail';
    kill($how eq 'stop' ? 'STOP' : 'KILL', $$);
    return 0;
}

BEGIN {
    *CORE::GLOBAL::binmode = sub (*;$) {
        my $handle = qualify_to_ref(shift, scalar caller);
        stop_here('opened') if is_photo_handle($handle);
        return @_ ? CORE::binmode($handle, $_[0]) : CORE::binmode($handle);
    };
    *CORE::GLOBAL::truncate = sub (*$) {
        my ($target, $length) = @_;
        my $handle = qualify_to_ref($target, scalar caller);
        return 0 if is_photo_handle($handle) and stop_here('copied');
        return CORE::truncate($handle, $length);
    };
}

1;
