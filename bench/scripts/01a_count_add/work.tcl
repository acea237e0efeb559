# Counting: ten million passes, each adding 1 to a local.
proc work {} {
    set x 0
    for {set i 1} {$i <= 10000000} {incr i} {
        incr x
    }
    return $x
}
puts [work]
