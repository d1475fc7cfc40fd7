BEGIN
  COMPUTE a = 1
  IF a == 1
END
