* one level deeper while depth < limit
COMPUTE depth = depth + 1
IF depth < limit
  SOURCE level.prg
END
COMPUTE back = back + 1
